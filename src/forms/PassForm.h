#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class UserInterface;

// The password prompt: a question, a masked entry, OK and Cancel. OK (or Enter)
// refuses a comma and stays open; OK on an empty entry gives the empty text.
class PassForm final : public QDialog {
    Q_OBJECT

public:
    explicit PassForm(UserInterface& ui, QWidget* parent = nullptr);

    // The typed text after OK; nullopt after Cancel or when closed otherwise.
    std::optional<QString> answer() const { return answer_; }

    QLabel* PassFormLabel;
    QLineEdit* PassEdit;
    QPushButton* PassOKBut;
    QPushButton* PassCancelBut;

private:
    void PassOKBut_Click();
    void PassCancelBut_Click();

    UserInterface& ui_;
    std::optional<QString> answer_;
};
