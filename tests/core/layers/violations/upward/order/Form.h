#pragma once

#include "designfile/DesignFile.h"
