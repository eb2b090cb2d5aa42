#include "platform/CommaScan.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

// The scan looks at sixty-four bytes at a time, at the last ones of a longer line in
// a block that overlaps those seen and at a shorter line in a padded copy: every
// length and place of a comma or a high byte, against a byte-by-byte look.
TEST(ScanCommas, FindsTheFirstCommasAndTellsAnAsciiLineAtEveryLengthAndPlace)
{
    for (qsizetype size = 0; size <= 140; ++size) {
        for (qsizetype at = 0; at < std::max<qsizetype>(size, 1); ++at) {
            for (const char odd : {',', '\xE9'}) {
                QByteArray line(size, 'a');
                for (qsizetype comma = 3; comma < size; comma += 7)
                    line[comma] = ',';
                if (size > 0)
                    line[at] = odd;
                std::vector<qsizetype> expected;
                for (qsizetype i = 0; i < size; ++i)
                    if (line[i] == ',')
                        expected.push_back(i);
                SCOPED_TRACE(line.toStdString());
                // The last comma wanted in the first block or in a later one.
                for (const auto& [end, wanted] :
                     {std::pair(CommaScanEnd::LineEnd, 4), std::pair(CommaScanEnd::LastComma, 4),
                      std::pair(CommaScanEnd::LineEnd, 12), std::pair(CommaScanEnd::LastComma, 12)}) {
                    std::vector<qsizetype> room(wanted);
                    const CommaScan scan = end == CommaScanEnd::LastComma
                                               ? ScanCommas<CommaScanEnd::LastComma>(line, std::span(room))
                                               : ScanCommas(line, std::span(room));
                    const size_t found = std::min(expected.size(), room.size());
                    // Ending at the last comma wanted, the bytes after it do not count.
                    const qsizetype looked =
                        end == CommaScanEnd::LastComma && found == room.size() ? expected[found - 1] : size;
                    EXPECT_EQ(scan.ascii, !line.left(looked).contains('\xE9'));
                    ASSERT_EQ(scan.commas, found);
                    EXPECT_TRUE(std::equal(room.begin(), room.begin() + found, expected.begin()));
                }
            }
        }
    }
}
