# The fuzz targets: a name (its LLVMFuzzerTestOneInput is in NAME.cpp here; its seeds are in
# corpus/NAME/, the inputs that once crashed it in regressions/NAME/) and the game sources
# the reader it fuzzes is in, under src/. Fuzzing another reader is one line.
velkora_fuzz_target(replay_decoder replay/RunRecordCodec.cpp)
# The verifier as the board runs it: the whole simulation, on raylib with no window.
velkora_fuzz_whole_game_target(replay_simulation)
velkora_fuzz_target(best_score storage/HighScore.cpp)
velkora_fuzz_target(settings_reader settings/SettingsFile.cpp settings/Settings.cpp input/Bindings.cpp)
# What velkora-board reads itself from a request, in the fuzzing project only: the normal
# suite runs its seeds with the board's tests (tests/board), where the board is built.
if(DEFINED VELKORA_SOURCE_DIR)
    velkora_fuzz_target(board_request ../board/RequestParsing.cpp ../board/ReplayReportJson.cpp)
endif()
