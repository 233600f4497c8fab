// The server's mobile-file format: the reader, the writer and the checker. Their problems are
// the world-file base's diagnostics, the one form every world file's problems take.
#pragma once

#include "mobfile/checker.h"
#include "mobfile/diagnostic.h"
#include "mobfile/mobile.h"
#include "mobfile/reader.h"
#include "mobfile/writer.h"
