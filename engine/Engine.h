// The script engine's public header: everything a host of the engine uses.
#pragma once

#include "AmountInWords.h"
#include "AssocArray.h"
#include "Biblioteka.h"
#include "CodePage.h"
#include "Errors.h"
#include "PackArchive.h"
#include "Parser.h"
#include "Pola_obliczen.h"
#include "SplitLib.h"
#include "TextFile.h"
#include "Value.h"
#include "Variables.h"
