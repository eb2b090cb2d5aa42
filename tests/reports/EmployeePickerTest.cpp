#include "reports/EmployeePicker.h"

#include "core/EmployeeTable.h"
#include "reports/ReportSelectionRules.h"

#include <gtest/gtest.h>

namespace {

class EmployeePicker : public ::testing::Test {
protected:
    EmployeePicker()
    {
        table.EnsureEmployeeCapacity(0);
        for (const char* name : {"Berg, Anna", "Doe, Jane", "Doe, Jane", "Ek, Per"})
            table.changeRow(table.EmployeeCount++).EmployeeFullName = QString::fromLatin1(name);
        selection.ReportEmployeeName = QStringLiteral("Old, Name");
        selection.ReportEmployeeIndex = 7;
    }

    EmployeeTable table;
    ReportSelection selection;
};

} // namespace

TEST_F(EmployeePicker, AllAndCancelAreTheBlankAndTheEmptyName)
{
    EmployeePickerAll(selection);
    EXPECT_EQ(selection.ReportEmployeeName, QStringLiteral(" "));
    EXPECT_EQ(selection.ReportEmployeeIndex, -1);
    EmployeePickerCancel(selection);
    EXPECT_EQ(selection.ReportEmployeeName, QString());
    EXPECT_EQ(selection.ReportEmployeeIndex, -1);
}

TEST_F(EmployeePicker, OkPicksTheEmployeeTheTextNames)
{
    struct Case {
        const char* text;
        int listPosition;
        const char* name;
        qint32 row;
    };
    const Case cases[] = {
        {"Doe, Jane", 2, "Doe, Jane", 2},    // the chosen entry
        {"Doe, Jane", -1, "Doe, Jane", 1},   // typed: the first of that name
        {"Ek, Per", 0, "Ek, Per", 3},        // typed over the chosen entry
        {" doe, JANE ", -1, "Doe, Jane", 1}, // letter case and blanks aside
        {"", 1, " ", -1},                    // nothing typed: every employee
        {"   ", -1, " ", -1},
        // A text that names nobody is a cancel, not a row past the table.
        {"Nobody, Here", -1, "", -1},
        {"Doe", -1, "", -1},
    };
    for (const Case& c : cases) {
        EmployeePickerOk(selection, table, QString::fromLatin1(c.text), c.listPosition);
        EXPECT_EQ(selection.ReportEmployeeName, QString::fromLatin1(c.name)) << c.text;
        EXPECT_EQ(selection.ReportEmployeeIndex, c.row) << c.text;
    }
}

TEST_F(EmployeePicker, TheModelListsEveryFullNameInTableOrderAsOfItsFill)
{
    EmployeeNamesModel model(table);
    EXPECT_EQ(model.rowCount(), 0);
    model.fill();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("Berg, Anna"));
    EXPECT_EQ(model.data(model.index(3)).toString(), QStringLiteral("Ek, Per"));
    // A row the table lost since the fill shows empty.
    table.EmployeeCount = 2;
    EXPECT_FALSE(model.data(model.index(3)).isValid());
}
