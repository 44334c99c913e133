// The font file's table directory is looked at before raylib reads it, and a damaged font
// leaves raylib's built-in font in place of the game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "GameTestSupport.hpp"
#include "app/Game.hpp"
#include "assets/Assets.hpp"
#include "assets/FontCheck.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

bool Check(const Bytes& bytes) {
    return FontFileLooksSound(bytes.data(), bytes.size());
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// The table record holding a tag, in the fake's font image (tables in alphabetical order).
std::size_t RecordOf(const Bytes& bytes, const std::string& tag) {
    for (std::size_t at = 12; at + 16 <= bytes.size(); at += 16) {
        if (std::string(bytes.begin() + at, bytes.begin() + at + 4) == tag) return at;
    }
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

Bytes Renamed(Bytes bytes, const std::string& from, const std::string& to) {
    const std::size_t at = RecordOf(bytes, from);
    std::copy(to.begin(), to.end(), bytes.begin() + at);
    return bytes;
}

TEST(FontCheck, AWellFormedDirectoryWithEveryKnownVersionPasses) {
    Bytes font = fake::FontFileImage();
    EXPECT_TRUE(Check(font));
    Put32(font, 0, 0x74727565u);  // 'true'
    EXPECT_TRUE(Check(font));
    Put32(font, 0, 0x4F54544Fu);  // 'OTTO'
    EXPECT_TRUE(Check(font));
    EXPECT_TRUE(Check(Renamed(fake::FontFileImage(), "glyf", "CFF ")));  // outlines as CFF
}

TEST(FontCheck, EveryCutFileIsRejected) {
    const Bytes font = fake::FontFileImage();
    for (std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{11}, std::size_t{12},
                               std::size_t{40}, std::size_t{12 + 16 * 7 - 1},
                               std::size_t{12 + 16 * 7}, font.size() / 2, font.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        const Bytes cut(font.begin(), font.begin() + static_cast<long>(length));
        EXPECT_FALSE(FontFileLooksSound(cut.data(), cut.size()));
    }
    EXPECT_FALSE(FontFileLooksSound(nullptr, 100));
}

TEST(FontCheck, RandomBytesAreRejected) {
    std::mt19937 random(20261215u);
    for (std::size_t length : {1u, 12u, 64u, 124u, 180u, 4096u}) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            Bytes bytes(length);
            for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
            EXPECT_FALSE(Check(bytes)) << length << " random bytes, attempt " << attempt;
            // A right version does not make the rest trustworthy.
            if (length >= 12) {
                Put32(bytes, 0, 0x00010000u);
                EXPECT_FALSE(Check(bytes)) << length << " random bytes after a version";
            }
        }
    }
}

TEST(FontCheck, DamagedDirectoriesAreRejected) {
    const Bytes font = fake::FontFileImage();
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes wrongVersion = font;
    Put32(wrongVersion, 0, 0x00020000u);
    Bytes noTables = font;
    noTables[5] = 0;
    Bytes tooManyTables = font;
    tooManyTables[4] = 0xFF;
    Bytes moreTablesThanFit = font;
    moreTablesThanFit[5] = 20;  // the directory would run past the end of the file
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps round to 0x10, which looks inside the file.
    Bytes overflowing = font;
    Put32(overflowing, RecordOf(font, "glyf") + 8, 0xFFFFFFF0u);
    Put32(overflowing, RecordOf(font, "glyf") + 12, 0x20u);
    Bytes pastTheEnd = font;
    Put32(pastTheEnd, RecordOf(font, "hmtx") + 12, static_cast<std::uint32_t>(font.size()));
    const std::vector<Case> cases = {
        {"wrong version", wrongVersion},
        {"no tables", noTables},
        {"tens of thousands of tables", tooManyTables},
        {"more tables than the file holds", moreTablesThanFit},
        {"offset + length wrapping round", overflowing},
        {"a table running past the end", pastTheEnd},
        {"no cmap", Renamed(font, "cmap", "xxxx")},
        {"no head", Renamed(font, "head", "xxxx")},
        {"no hhea", Renamed(font, "hhea", "xxxx")},
        {"no hmtx", Renamed(font, "hmtx", "xxxx")},
        {"no maxp", Renamed(font, "maxp", "xxxx")},
        {"glyf without loca", Renamed(font, "loca", "xxxx")},
        {"loca without glyf", Renamed(font, "glyf", "xxxx")},
    };
    for (const Case& c : cases) EXPECT_FALSE(Check(c.bytes)) << c.what;
}

// The game starts with a font file cut in half: both font slots hold raylib's built-in
// font, a warning names the file, and the menu and a run draw their texts with it.
class DamagedFontTest : public RunningGame {
protected:
    void BeforeStart() override {
        const Bytes font = fake::FontFileImage();
        fake::state().files[fake::kFontPath] = Bytes(font.begin(), font.begin() + font.size() / 2);
    }
};

TEST_F(DamagedFontTest, TheGameStartsWithTheDefaultFontAndReleasesEverythingElse) {
    EXPECT_EQ(defaultData.font.texture.id, fake::kDefaultFontTextureId);
    EXPECT_EQ(gameplayResource.font.texture.id, fake::kDefaultFontTextureId);
    EXPECT_EQ(fake::state().loaded.fonts, 0);
    const auto& warnings = fake::state().warnings;
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find("resources/Font.ttf") != std::string::npos;
    }));
    fake::state().keepLogsAcrossFrames = true;
    RunFrames(3);
    fake::state().keepLogsAcrossFrames = false;
    const auto texts = fake::DrawsOf("DrawTextEx");
    ASSERT_FALSE(texts.empty());
    for (const auto& text : texts) EXPECT_EQ(text.texturePath, "<default font>") << text.text;
    ClickAt(Vector2{640, 450});  // PLAY
    RunFrames(120);
    ShutdownGame();
    EXPECT_EQ(fake::state().unloaded, fake::state().loaded);
    InitGame();  // TearDown shuts down once more
}

}  // namespace
