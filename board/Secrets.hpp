// Randomness and digests the board leans on: tickets nobody can guess, seeds nobody can
// choose, player keys kept only as digests, and one fingerprint per replay file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// 128 random bits as 32 lowercase hex digits, from the system's cryptographic generator.
std::string NewTicketId();
// A ticket's run seed, from the same generator, in the game's own range of seeds (30 bits).
std::uint32_t NewRunSeed();
// SHA-256 as 64 lowercase hex digits. Player keys are long random secrets, so a plain digest
// is enough to make a stolen database useless for posting under their names.
std::string Sha256Hex(std::string_view bytes);
std::string Sha256Hex(const std::vector<unsigned char>& bytes);
// Compares two digests in a time that does not depend on where they differ.
bool SameDigest(const std::string& a, const std::string& b);
