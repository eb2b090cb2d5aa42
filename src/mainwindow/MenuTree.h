#pragma once

#include <QStringView>

#include <span>
#include <utility>
#include <vector>

struct Settings;

// One entry of the main window's menu bar: a menu title (menu empty) or a
// command or separator (caption "-") of the menu whose control is named.
struct MenuItemDesign {
    QStringView menu;
    QStringView control;
    QStringView caption;

    bool isTitle() const { return menu.isEmpty(); }
    bool isSeparator() const { return caption == u"-"; }
};

// The menu tree of the main window in the order it is shown.
std::span<const MenuItemDesign> MainMenuTree();

// The enabled state EnableMenues gives each command it decides on, by the
// names and results database usage modes; the other commands are left alone.
std::vector<std::pair<QStringView, bool>> EnableMenues(const Settings& settings);
