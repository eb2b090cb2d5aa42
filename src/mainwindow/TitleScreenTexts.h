#pragma once

#include <QString>

struct Program;
struct Settings;

// The tail of the main window's caption: a blank and the title text of the
// user's language (English while the Chinese texts are in use).
QString MainWindowTitleText(const Program& program);

// Which title screen start-up shows: the picture screen for any language but English.
bool ShowsTitleOther(const Settings& settings);

QString TitleFormVersionLine(const Settings& settings);
QString TitleOtherVersionLine(const Settings& settings);
// The close button of the picture screen in the user's language, without an access key.
QString TitleOtherButtonCaption(const Program& program);
