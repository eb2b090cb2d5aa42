// Headers every test uses, compiled once per build.
#pragma once
#include "FormsPrecompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"
