/*
 * Checks the texts that StringTable returns for a numeric id. Ids come in blocks of one hundred
 * per language: a text's id in another language is its English id plus a multiple of 100, so 101
 * is matched by 201, 301 and so on. The first test walks the blocks for blank texts, and the
 * others pin single texts, placeholders and the end of a block.
 */
#include "core/StringTable.h"

#include <gtest/gtest.h>

namespace {

// The English ids that hold a text; every other id of a block is a blank placeholder.
std::vector<int> EnglishTextIds()
{
    std::vector<int> ids;
    // Both ends of a range belong to it: 15 + 3 + 16 + 7 + 2 + 23 gives the 66 ids expected below.
    // An id that gains a text must be added here.
    for (const auto& [first, last] : {std::pair{101, 115}, {119, 121}, {123, 138}, {140, 146}, {150, 151}, {158, 180}})
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
    return ids;
}

} // namespace

TEST(StringTable, EveryLanguageHasEachTextAtItsEnglishIdPlusItsOffset)
{
    const StringTable table;
    ASSERT_EQ(EnglishTextIds().size(), 66u);
    // Trimming turns a placeholder of " " or " \r\n" into an empty text, so a blank left in any of
    // the eight blocks fails.
    for (int offset = 0; offset <= 700; offset += 100)
        for (int id : EnglishTextIds())
            EXPECT_NE(table.text(id + offset).trimmed(), QString()) << "id " << id + offset;
}

TEST(StringTable, TellingRowsAndPlaceholders)
{
    const StringTable table;
    EXPECT_EQ(table.text(101), QStringLiteral("ESD PROTECTION TEST LOG"));
    EXPECT_EQ(table.text(130), QStringLiteral("Readings OK thank you.  Please press the Enter key or click on Cancel."));
    EXPECT_EQ(table.text(160), QStringLiteral("Welcome to "));
    EXPECT_EQ(table.text(201), QStringLiteral("BITACORA DE PRUEBA DE EQUIPO ESD"));
    EXPECT_EQ(table.text(301), QString::fromUtf8("Estação de Teste de Equipamentos ESD"));
    EXPECT_EQ(table.text(601), QStringLiteral("TESTER REJESTRATOR OPASEK OCHRONY ESD"));
    EXPECT_EQ(table.text(801), QStringLiteral("Registration ESD Test"));
    // The last-person label: only Hungarian and French have their own.
    EXPECT_EQ(table.text(116), QStringLiteral(" "));
    EXPECT_EQ(table.text(216), QStringLiteral(" "));
    EXPECT_EQ(table.text(716), QString::fromUtf8("utolsó mérés:"));
    EXPECT_EQ(table.text(816), QStringLiteral("Dernier Test"));
    EXPECT_EQ(table.text(117), QStringLiteral(" "));
}

TEST(StringTable, ChineseTextsEndWithCrLfPlaceholdersIncludedAndTheBlockEndsAt581)
{
    const StringTable table;
    EXPECT_EQ(table.text(501), QString::fromUtf8("靜電防護檢測記錄\r\n"));
    EXPECT_TRUE(table.text(530).endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(table.text(516), QStringLiteral(" \r\n"));
    EXPECT_EQ(table.text(581), QStringLiteral(" \r\n"));
    // One past the block's last id gives an empty text, without even the line end of a
    // placeholder.
    EXPECT_EQ(table.text(582), QString());
    EXPECT_EQ(table.text(616), QStringLiteral(" "));
    // 181 + 500: this block has nothing at the place where the Chinese one, at 581, still has a
    // placeholder.
    EXPECT_EQ(table.text(681), QString());
}
