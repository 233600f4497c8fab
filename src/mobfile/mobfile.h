// The server's mobile-file format: the reader, the writer and the checker.
#pragma once

#include "mobfile/checker.h"
#include "mobfile/diagnostic.h"
#include "mobfile/mobile.h"
#include "mobfile/reader.h"
#include "mobfile/writer.h"
