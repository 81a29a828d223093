/*
 * Decides what a user may do, from values stored in PRAWA_UZYTKOWNIKOW and from overrides that
 * need no stored value. HasUserRight settles the SYSDBA and community cases first, reads the row
 * through ReadUserRight only when those do not apply, and leaves the rest to EvaluateUserRight.
 * UserRightLevels turns the same kind of value into window levels by its rank in RightScale. The
 * order inside each scale is therefore a contract: ranks are plain positions.
 */
#include "QelRights.h"

#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelSessions.h"
#include "QelText.h"

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

} // namespace

std::optional<RightKind> RightKindFromCode(const std::string& code)
{
    std::string c = UpperCase(Trim(code));
    if (c == "P") return RightKind::P;
    if (c == "F") return RightKind::F;
    if (c == "R") return RightKind::R;
    if (c == "Q") return RightKind::Q;
    if (c == "U") return RightKind::U;
    if (c == "L") return RightKind::L;
    return std::nullopt;
}

// The references stay usable after the call because the scales are static. Inserting a value
// shifts the rank of those after it, which changes CompareRightValues and the cut made in
// UserRightLevels.
const std::vector<std::string>& RightScale(RightKind kind)
{
    static const std::vector<std::string> p{"N", "T"};
    static const std::vector<std::string> f{"NOT", "SEEK", "EDIT", "NEW"};
    static const std::vector<std::string> q{"NOT", "SQL"};
    static const std::vector<std::string> u{"NOT", "SEEK", "EDIT"};
    static const std::vector<std::string> l{"NOT", "YES"};
    switch (kind) {
    case RightKind::P: return p;
    case RightKind::F:
    case RightKind::R: return f;
    case RightKind::Q: return q;
    case RightKind::U: return u;
    case RightKind::L: return l;
    }
    return f;
}

int RightValueRank(RightKind kind, const std::string& value)
{
    const auto& scale = RightScale(kind);
    std::string v = UpperCase(Trim(value));
    for (std::size_t i = 0; i < scale.size(); ++i)
        if (scale[i] == v)
            return static_cast<int>(i);
    return -1;
}

bool RightValueAccepted(const std::string& stored, const std::string& accepted)
{
    return IsListItem(stored, accepted);
}

// The order of tests matters: overrides win over a stored refusal, and a blank value means the
// default. With accepted "EDIT;NEW", a stored "SEEK" gives false even when the default is true.
bool EvaluateUserRight(const RightContext& context, const std::optional<std::string>& stored, bool communities,
                       bool defaultValue, const std::string& accepted)
{
    if (context.sysdba)
        return true;
    if (communities && context.currentEntity > 0)
        return true;
    if (!stored || Trim(*stored).empty())
        return defaultValue;
    return RightValueAccepted(*stored, accepted);
}

std::optional<std::string> ReadUserRight(Connection& connection, int userKey, const std::string& tab,
                                         const std::string& right, int subject)
{
    Transaction tr(connection, {TransactionMode::ReadOnly});
    Variant v = QueryValue(tr,
                           "SELECT WARTOSC FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O' "
                           "AND UPPER(ZAKLADKA) = UPPER(?) AND UPPER(PRAWO) = UPPER(?) AND DOTYCZY = ?",
                           {Variant(userKey), Variant(tab), Variant(right), Variant(subject)});
    tr.Commit();
    // NULL and blank both become nullopt, so callers have a single "nothing stored" case that
    // leads to the default.
    if (v.IsNull())
        return std::nullopt;
    std::string value = Trim(v.AsString());
    if (value.empty())
        return std::nullopt;
    return value;
}

bool HasUserRight(TQelProgram& program, const std::string& tab, const std::string& right, int subject,
                  bool communities, bool defaultValue, const std::string& accepted)
{
    RightContext context{program.IsSysdba(), program.PodmiotFinansowy()};
    if (context.sysdba)
        return true;
    // This repeats the test in EvaluateUserRight so that the grant can be traced and the database
    // query skipped.
    if (communities && context.currentEntity > 0) {
        if (program.FirstCommunitiesUse())
            ToTrace(program, kTraceOther,
                    "Uprawnienie wspólnot: " + tab + "/" + right + " (podmiot " + std::to_string(context.currentEntity) + ")");
        return true;
    }
    std::optional<std::string> stored;
    // Without a database or with a user key of 0 or less, stored stays empty and the default
    // decides.
    if (program.Database() && program.UserKey() > 0)
        stored = ReadUserRight(*program.Database(), program.UserKey(), tab, right, subject);
    return EvaluateUserRight(context, stored, communities, defaultValue, accepted);
}

std::vector<std::string> UserRightLevels(std::optional<RightKind> kind, const std::optional<std::string>& stored,
                                         const std::string& defaultValue, bool sysdba, bool readOnly)
{
    if (!kind || (*kind != RightKind::F && *kind != RightKind::R && *kind != RightKind::U))
        return {"SEEK"};
    std::vector<std::string> levels =
        *kind == RightKind::U ? std::vector<std::string>{"SEEK", "EDIT"} : std::vector<std::string>{"SEEK", "EDIT", "NEW"};
    int top;
    if (sysdba)
        top = static_cast<int>(levels.size());
    else {
        // Only a missing or blank value falls back to the default; an unknown one ranks -1 and
        // ends as no levels.
        std::string value = stored && !Trim(*stored).empty() ? *stored : defaultValue;
        // Rank in the kind's scale: NOT = 0, SEEK = 1 ...; unknown = -1.
        top = RightValueRank(*kind, value);
        if (top < 0)
            top = 0;
    }
    if (readOnly && top > 1)
        top = 1;
    // The rank equals the number of levels kept, because NOT is 0 and has no entry here. EDIT in
    // kind F ranks 2 and leaves SEEK, EDIT; read-only mode cuts that to SEEK.
    levels.resize(static_cast<std::size_t>(top));
    return levels;
}

std::optional<char> UnitGroupOfTab(const std::string& tab)
{
    // These letters must agree with the unit groups in the tab table of QelRightsCatalogue.cpp,
    // which describes the same tabs.
    static const std::pair<const char*, char> kTabs[] = {
        {"REJESTRACJA", 'R'}, {"DOZODORY", 'P'},    {"DIAGNOSTYKA", 'D'},    {"ZUZUZED", 'Z'},
        {"IZBYPRZYJEC", 'I'}, {"ODDZIALY", 'O'},    {"BLOKOPERACYJNY", 'B'}, {"MAGAZYNY", 'G'},
    };
    std::string t = UpperCase(Trim(tab));
    for (const auto& [name, group] : kTabs)
        if (t == name)
            return group;
    return std::nullopt;
}

} // namespace qel
