#pragma once
// Saved query conditions: the checks live with the database layer (no Qt
// needed), where stored whole statements are checked by the same rules.
#include "QelSqlCheck.h"
