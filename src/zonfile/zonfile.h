// The server's zone-file format: the reader, the writer and the checker, with what the
// checker knows of the world's rooms, mobiles and objects.
#pragma once

#include "zonfile/checker.h"
#include "zonfile/diagnostic.h"
#include "zonfile/reader.h"
#include "zonfile/world_facts.h"
#include "zonfile/writer.h"
#include "zonfile/zone.h"
