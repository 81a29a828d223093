#pragma once
// User rights: rows of PRAWA_UZYTKOWNIKOW (KTO "O" for a person), a row only
// where the value differs from the right's default.
#include <optional>
#include <string>
#include <vector>

namespace qel {

class Connection;
class TQelProgram;

// Kinds of rights and their scales, lowest first:
// P (N, T), F and R (NOT, SEEK, EDIT, NEW), Q (NOT, SQL), U (NOT, SEEK, EDIT), L (NOT, YES).
enum class RightKind { P, F, R, Q, U, L };

std::optional<RightKind> RightKindFromCode(const std::string& code);
const std::vector<std::string>& RightScale(RightKind kind);
// Position of a value in its kind's scale; -1 for an empty value or one not
// in the scale (lower than every value of the scale).
int RightValueRank(RightKind kind, const std::string& value);

// The stored value is one of the ";"-separated accepted values (whole items,
// case-insensitive); an empty stored value never matches.
bool RightValueAccepted(const std::string& stored, const std::string& accepted);

struct RightContext {
    bool sysdba = false;          // CURRENT_USER of the attachment is SYSDBA
    int currentEntity = 0;        // the current financial entity (0 = none)
};

// The decision of HasUserRight for a value already read (nullopt: no row).
bool EvaluateUserRight(const RightContext& context, const std::optional<std::string>& stored,
                       bool communities, bool defaultValue, const std::string& accepted);

// The user's stored value of a right (KTO "O"); nullopt when there is no row
// or the value is empty.
std::optional<std::string> ReadUserRight(Connection& connection, int userKey, const std::string& tab,
                                         const std::string& right, int subject);

// Whether the logged-in user holds the right with one of the accepted values.
bool HasUserRight(TQelProgram& program, const std::string& tab, const std::string& right, int subject,
                  bool communities, bool defaultValue, const std::string& accepted);

// The levels a window gets from a right, without the window's prefix: along
// SEEK, EDIT, NEW for kinds F and R and SEEK, EDIT for kind U, cumulative up
// to the stored value (the default when nothing is stored). SYSDBA gets the
// top of the scale; read-only mode keeps SEEK at most. No kind: SEEK only.
std::vector<std::string> UserRightLevels(std::optional<RightKind> kind, const std::optional<std::string>& stored,
                                         const std::string& defaultValue, bool sysdba, bool readOnly);

// Tabs whose rights are held per organisational unit (DOTYCZY = unit key),
// with the unit group they belong to; nullopt for other tabs.
std::optional<char> UnitGroupOfTab(const std::string& tab);

} // namespace qel
