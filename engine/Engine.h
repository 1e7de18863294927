// The script engine's public header: everything a host of the engine uses.
#pragma once

#include "engine/AmountInWords.h"
#include "engine/AssocArray.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/PackArchive.h"
#include "engine/Parser.h"
#include "engine/Pola_obliczen.h"
#include "engine/SplitLib.h"
#include "engine/TextFile.h"
#include "engine/Value.h"
#include "engine/Variables.h"
