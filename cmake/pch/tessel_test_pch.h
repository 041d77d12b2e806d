// The test programs' precompiled headers: the project's common set and GoogleTest.
#pragma once

#include "tessel_pch.h"

#include <gtest/gtest.h>
