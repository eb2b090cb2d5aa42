// Headers the windows use, compiled once per build.
#pragma once
#include "LogicPrecompiled.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
