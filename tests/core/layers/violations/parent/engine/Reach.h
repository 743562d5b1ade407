#pragma once

#include "../model/CanopyDesign.h"
