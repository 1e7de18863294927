// The script engine's public header: everything a host of the engine uses.
#pragma once

#include "AssocArray.h"
#include "Biblioteka.h"
#include "CodePage.h"
#include "Errors.h"
#include "PackArchive.h"
#include "Parser.h"
#include "SplitLib.h"
#include "TextFile.h"
#include "Value.h"
#include "Variables.h"
