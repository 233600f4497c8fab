// The server's room-file format: the reader, the writer and the checker, with the world-file
// base's diagnostics.
#pragma once

#include "wldfile/checker.h"
#include "wldfile/diagnostic.h"
#include "wldfile/reader.h"
#include "wldfile/room.h"
#include "wldfile/writer.h"
