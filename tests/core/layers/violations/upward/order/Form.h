#pragma once

#include "design/DesignFile.h"
