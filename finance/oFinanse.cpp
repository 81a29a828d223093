/*
 * Keeps the unit with its group and ward type, and the list of registered forms that Edycja asks
 * in turn until one reports editing.
 */
#include "oFinanse.h"

#include "QelModuleWork.h"
#include "QelText.h"
#include "dSystem.h"

#include <algorithm>

namespace qel {

TobjFinanse::TobjFinanse(TdmSystem& system, QelObject* daneWizyty, std::int64_t zaklad) : system_(system)
{
    if (daneWizyty)
        SetQelObject("objDaneWizyty", daneWizyty);
    SetZaklad(zaklad);
}

TobjFinanse::~TobjFinanse() { SetQelObject("objDaneWizyty", nullptr); }

void TobjFinanse::SetZaklad(std::int64_t value)
{
    zaklad_ = value;
    // Cleared before the query, so a unit of 0 or less, or one not found in ZAKLADY, leaves both
    // texts empty and not those of the previous unit.
    grupa_.clear();
    typOddzialu_.clear();
    if (value <= 0)
        return;
    ScopedProvider provider(system_);
    TQelClientDataSet q;
    q.SetProvider(&*provider);
    q.QuickExecSQL("SELECT GRUPA, TYPODDZIALU FROM ZAKLADY WHERE KLUCZ = ?", {}, {Variant(value)});
    if (!q.IsEmpty()) {
        grupa_ = Trim(q.FieldByName("GRUPA").AsString());
        typOddzialu_ = Trim(q.FieldByName("TYPODDZIALU").AsString());
    }
    q.Close();
}

bool TobjFinanse::Edycja() const
{
    return std::any_of(formatki_.begin(), formatki_.end(), [](const Formatka& f) { return f.wEdycji && f.wEdycji(); });
}

void TobjFinanse::RejestrujForme(const void* forma, std::function<bool()> wEdycji)
{
    // Dropping an earlier entry first keeps one test per form, so registering again replaces it.
    WyRejestrujForme(forma);
    formatki_.push_back({forma, std::move(wEdycji)});
}

void TobjFinanse::WyRejestrujForme(const void* forma)
{
    formatki_.erase(std::remove_if(formatki_.begin(), formatki_.end(),
                                   [forma](const Formatka& f) { return f.forma == forma; }),
                    formatki_.end());
}

} // namespace qel
