/*
 * Runs a tabbed editor for a record whose fields come from a named set of pages and concepts. A
 * change in the source dataset reaches DataSetChanged, which hands the set's name to SetZestaw;
 * that drops the old pages, lets OnOdczytZestawu supply new ones, rebuilds the memo dataset's
 * fields and then creates the tabs. Afterwards the memo dataset calls back into PoleGetText for
 * shown text and PoleChange for point totals, while Inicjowanie fills empty fields of the active
 * page. TZestawStron owns the pages and concepts; its lookup lists hold plain pointers to them.
 */
#include "EdytorMemo.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <filesystem>

namespace qel {

namespace {

bool RowneBezWielkosci(const std::string& a, const std::string& b) { return UpperName(a) == UpperName(b); }

// The first entry that matches in any letter case wins; null when there is none. The pointer still
// belongs to the set, so it must not be kept past UsunStrony.
template <class T>
T* Znajdz(const std::vector<std::pair<std::string, T*>>& lista, const std::string& ident)
{
    for (const auto& [nazwa, wsk] : lista)
        if (RowneBezWielkosci(nazwa, ident))
            return wsk;
    return nullptr;
}

// Lines joined by "\n", blank ones kept.
std::string Polacz(const std::vector<std::string>& linie)
{
    std::string out;
    for (std::size_t i = 0; i < linie.size(); ++i)
        out += (i ? "\n" : "") + linie[i];
    return out;
}

// An empty text counts as no value, the same as null; both the shown default and Inicjowanie rely
// on this.
bool PustaWartosc(const DataSetField& f) { return f.IsNull() || f.AsString().empty(); }

// The text a value is stored under in the points list.
std::string TekstWartosci(const DataSetField& f)
{
    if (f.IsNull())
        return {};
    // Booleans need fixed letters here, because the result is looked up as a key: a points line
    // "T=2" gives two points for yes.
    if (f.DataType() == TFieldType::ftBoolean)
        return f.AsBoolean() ? "T" : "F";
    return f.AsString();
}

// Points of one answer: with the line "A=2,5" the value "A" gives 2.5, the comma being turned into
// a dot before parsing. An empty value, an unlisted one or a text that is not a number gives 0.
double PunktyLiczba(const std::vector<std::string>& punkty, const std::string& wartosc)
{
    if (wartosc.empty())
        return 0;
    std::string t = Trim(WartoscListy(punkty, wartosc));
    for (char& c : t)
        if (c == ',')
            c = '.';
    double d = 0;
    return TryParseFloat(t, d) ? d : 0;
}

long long PunktyCalkowite(const std::vector<std::string>& punkty, const std::string& wartosc)
{
    if (wartosc.empty())
        return 0;
    long long n = 0;
    return TryParseInteger(Trim(WartoscListy(punkty, wartosc)), n) ? n : 0;
}

// The lines of the n-th section (from 1) of a template file whose entry
// Domyslne=n names it; empty when the file, the entry or the section is
// missing.
std::string TekstSzablonu(const std::string& plik)
{
    // The error code keeps a path that cannot be examined from throwing; it simply counts as no
    // file.
    std::error_code ec;
    if (plik.empty() || !std::filesystem::is_regular_file(plik, ec))
        return {};
    TQelParamList szablon;
    if (!szablon.ReadFromFile(plik))
        return {};
    int n = 0;
    for (const std::string& linia : LinieTekstu(szablon.GetParamText())) {
        const std::string t = Trim(linia);
        const std::size_t eq = t.find('=');
        if (eq == std::string::npos || !RowneBezWielkosci(Trim(t.substr(0, eq)), "Domyslne"))
            continue;
        // Domyslne=2 leads to Get(1), as sections are counted from 0 there. The upper bound keeps
        // the cast to int in range.
        long long v = 0;
        if (TryParseInteger(Trim(t.substr(eq + 1)), v) && v > 0 && v < 100000)
            n = static_cast<int>(v);
        // The search stops at the first Domyslne entry even if its number is not usable; a later
        // one is not tried.
        break;
    }
    if (n <= 0 || szablon.Count() < n)
        return {};
    std::vector<std::string> linie = szablon.Get(n - 1).Lines();
    while (!linie.empty() && Trim(linie.back()).empty())
        linie.pop_back();
    return Polacz(linie);
}

// The value stored for a concept in a memo text, as the field's type wants it.
Variant WartoscZTekstu(const TQelParamList& lista, const TOpisPojecia& p)
{
    // A 'V' concept has a section of its own, named after the memo section, a dot and the ident.
    // The remaining types are keys inside the memo section, with 'U' read through ReadAsMemo.
    const std::string memo = std::string(kSekcjaMemo) + "." + p.ident;
    switch (p.Typ()) {
    case 'U': {
        std::string t = lista.ReadAsMemo(kSekcjaMemo, p.ident);
        return t.empty() ? Variant() : Variant(t);
    }
    case 'V': {
        // A missing section and one with nothing but blank lines both give null, so the caller
        // sees no value to store. Blank lines between texts are kept; those at the end go.
        const ParamSection* s = lista.FindSection(memo);
        if (!s)
            return {};
        std::vector<std::string> linie = s->Lines();
        while (!linie.empty() && Trim(linie.back()).empty())
            linie.pop_back();
        std::string t = Polacz(linie);
        return t.empty() ? Variant() : Variant(t);
    }
    default:
        break;
    }
    if (!lista.IsKey(kSekcjaMemo, p.ident))
        return {};
    const std::string t = lista.ReadAsString(kSekcjaMemo, p.ident);
    if (Trim(t).empty())
        return {};
    switch (p.Typ()) {
    case 'I': {
        long long n = 0;
        // A text that is not a whole number gives null, not 0, and so leaves the field empty.
        return TryParseInteger(Trim(t), n) ? Variant(static_cast<std::int64_t>(n)) : Variant();
    }
    case 'N':
        return Variant(lista.ReadAsFloat(kSekcjaMemo, p.ident));
    case 'D':
    case 'T':
        return Variant::FromDateTime(lista.ReadAsDateTime(kSekcjaMemo, p.ident));
    case 'B':
        return Variant(lista.ReadAsBoolean(kSekcjaMemo, p.ident));
    case 'M': {
        std::string m = t;
        // Line breaks are kept as "<br/>" inside a one-line value; "a<br/>b" becomes two lines.
        // The search goes on from i + 1, just behind the newline put in.
        for (std::size_t i = m.find("<br/>"); i != std::string::npos; i = m.find("<br/>", i + 1))
            m.replace(i, 5, "\n");
        return Variant(m);
    }
    default:
        return Variant(t);
    }
}

} // namespace

// Looks up "key=value" lines. The key is matched in any letter case but with its spaces, and the
// value is all that follows the first "=", so "A=x=y" gives "x=y" for "A". The first match wins,
// and a missing key gives the same empty text as an empty value.
std::string WartoscListy(const std::vector<std::string>& lista, const std::string& klucz)
{
    for (const std::string& linia : lista) {
        const std::size_t eq = linia.find('=');
        if (eq != std::string::npos && RowneBezWielkosci(linia.substr(0, eq), klucz))
            return linia.substr(eq + 1);
    }
    return {};
}

std::vector<std::string> LinieTekstu(const std::string& tekst)
{
    std::vector<std::string> linie;
    std::string linia;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char c = tekst[i];
        if (c == '\r' || c == '\n') {
            linie.push_back(linia);
            linia.clear();
            // A "\r\n" pair is one line end, so its second character is skipped; otherwise a blank
            // line would appear after each line.
            if (c == '\r' && i + 1 < tekst.size() && tekst[i + 1] == '\n')
                ++i;
        } else {
            linia += c;
        }
    }
    // Text behind the last line end still makes a line, but a closing line end adds no empty one:
    // "a\n\nb\n" gives "a", "" and "b".
    if (!linia.empty())
        linie.push_back(linia);
    return linie;
}

// ------------------------------------------------------------------ pages

TOpisPojecia* TOpisStrony::Pojecie(int aKlucz) const
{
    for (const auto& [ident, p] : polaStrony)
        if (p->klucz == aKlucz)
            return p;
    return nullptr;
}

// Called without a view callback, so this frees the pages and concepts alone. Tabs have to be
// taken down earlier, as UsunWidoki does.
TZestawStron::~TZestawStron() { UsunStrony(); }

// Makes the page current, reusing one with the same ident or creating it. False means that the
// page with this key was already current, so a caller reading row by row can repeat a page without
// adding it twice.
bool TZestawStron::PobierzStrone(int aKlucz, const std::string& aIdent, const std::string& aNazwa)
{
    bool wynik = true;
    if (BiezacaStrona) {
        if (BiezacaStrona->klucz == aKlucz)
            return false;
        BiezacaStrona = nullptr;
    }
    if (TOpisStrony* s = Znajdz(strony, aIdent)) {
        BiezacaStrona = s;
        return wynik;
    }
    wlasneStrony_.push_back(std::make_unique<TOpisStrony>(aKlucz, aIdent, aNazwa));
    BiezacaStrona = wlasneStrony_.back().get();
    strony.emplace_back(aIdent, BiezacaStrona);
    return wynik;
}

// Adds a concept to the current page, so PobierzStrone has to come first; without a page it
// returns false, as it does for the key that is already current.
bool TZestawStron::PobierzPole(int aKlucz, const std::string& aIdent, const std::string& aNazwa)
{
    if (!BiezacaStrona)
        return false;
    TOpisStrony& s = *BiezacaStrona;
    if (s.BiezacePole) {
        if (s.BiezacePole->klucz == aKlucz)
            return false;
        s.BiezacePole = nullptr;
    }
    if (TOpisPojecia* p = Znajdz(s.polaStrony, aIdent)) {
        s.BiezacePole = p;
        return true;
    }
    // A concept already used on another page is taken over instead of created again. Both pages
    // then share one object, and PolaZestawu holds it once, which gives it one field in the memo
    // dataset.
    TOpisPojecia* p = Znajdz(PolaZestawu, aIdent);
    if (!p) {
        wlasnePola_.push_back(std::make_unique<TOpisPojecia>(aKlucz, aIdent, aNazwa));
        p = wlasnePola_.back().get();
        PolaZestawu.emplace_back(aIdent, p);
    }
    s.polaStrony.emplace_back(aIdent, p);
    s.BiezacePole = p;
    return true;
}

TOpisPojecia* TZestawStron::WyszukajOpisPojecia(const std::string& aPole, bool aWgIdent) const
{
    // aWgIdent chooses between the concept's ident and its field name. The field names are
    // assigned in SetZestaw, so a search by them makes sense after that step.
    for (const auto& [ident, p] : PolaZestawu)
        if (RowneBezWielkosci(aWgIdent ? p->ident : p->pole, aPole))
            return p;
    return nullptr;
}

TOpisStrony* TZestawStron::WyszukajStrone(const std::string& aIdent) const { return Znajdz(strony, aIdent); }

std::string TZestawStron::SlownikPola(const std::string& aPole, const std::string& aWartosc) const
{
    const TOpisPojecia* p = WyszukajOpisPojecia(aPole);
    return p ? WartoscListy(p->zakres, aWartosc) : std::string();
}

// Pages go from last to first, and the callback gets those that have a view. The pointer lists are
// emptied before the owning ones, so no list is left pointing at freed objects.
void TZestawStron::UsunStrony(const std::function<void(TOpisStrony&)>& usunWidok)
{
    for (auto it = strony.rbegin(); it != strony.rend(); ++it)
        if (usunWidok && it->second->strona)
            usunWidok(*it->second);
    BiezacaStrona = nullptr;
    strony.clear();
    PolaZestawu.clear();
    wlasneStrony_.clear();
    wlasnePola_.clear();
}

// ------------------------------------------------------------------ editor

TQelMemoEditObject::TQelMemoEditObject() = default;

// The shared pointer is nulled first: callbacks left in the memo dataset look at it and stop
// calling this object. The observer holds a plain this, so it has to be removed here.
TQelMemoEditObject::~TQelMemoEditObject()
{
    *zywy_ = nullptr;
    if (dataSource_ && observer_)
        dataSource_->RemoveDataObserver(observer_);
    UsunWidoki();
}

void TQelMemoEditObject::UsunWidoki()
{
    // Without a page control the tabs are not taken down, but the pages still forget their views.
    TMemoPageControl* pc = pageControl_;
    zestawStron_.UsunStrony([pc](TOpisStrony& s) {
        if (pc)
            pc->UsunStrone(s);
        s.strona = nullptr;
    });
}

void TQelMemoEditObject::SetDataSource(TQelClientDataSet* dataSource)
{
    dataSource_ = dataSource;
    Relink();
}

void TQelMemoEditObject::SetDataField(const std::string& dataField)
{
    dataField_ = dataField;
    Relink();
}

void TQelMemoEditObject::Relink()
{
    if (observer_) {
        // The old source may be another dataset than the current one: the
        // observer was taken on the source it was added to.
        if (linkedSource_)
            linkedSource_->RemoveDataObserver(observer_);
        // Zero means not registered. Both members are reset so that a later Relink without a
        // source or field name does not remove the same observer again.
        observer_ = 0;
        linkedSource_ = nullptr;
    }
    if (dataSource_ && !dataField_.empty()) {
        linkedSource_ = dataSource_;
        observer_ = dataSource_->AddDataObserver([this] { DataSetChanged(); });
    }
}

void TQelMemoEditObject::DataSetChanged()
{
    // The flags stop re-entry: rebuilding the memo dataset can raise further notices while odczyt_
    // is set.
    if (zapis_ || odczyt_ || !dataSource_)
        return;
    // A closed source means no set, so the pages are removed. A missing column is likewise read as
    // an empty name.
    if (!dataSource_->Active()) {
        SetZestaw(std::string());
        return;
    }
    DataSetField* f = dataSource_->FindField(dataField_);
    const std::string tekst = f ? f->AsString() : std::string();
    // While the row is edited only a change of the set column itself counts;
    // the editor's own writes into the memo column come back here too.
    if (tekst == zestaw_ && dataSource_->State() != TDataSetState::dsBrowse)
        return;
    odczyt_ = true;
    try {
        SetZestaw(tekst);
    } catch (...) {
        // The flag must fall on failure too, or later changes of the source would be ignored.
        odczyt_ = false;
        throw;
    }
    odczyt_ = false;
}

void TQelMemoEditObject::SetReadOnly(bool value)
{
    // The value is kept even when no page exists yet; pages with a view are updated at once.
    readOnly_ = value;
    if (pageControl_)
        for (auto& [ident, s] : zestawStron_.strony)
            if (s->strona)
                pageControl_->UstawReadOnly(*s, value);
}

void TQelMemoEditObject::SetQeAction(TMemoAkcja* value)
{
    akcja_ = value;
    if (pageControl_)
        for (auto& [ident, s] : zestawStron_.strony)
            if (s->strona)
                pageControl_->UstawAkcje(*s, value);
}

void TQelMemoEditObject::SetPopupMenu(TMemoPopupMenu* value)
{
    menu_ = value;
    if (pageControl_)
        for (auto& [ident, s] : zestawStron_.strony)
            if (s->strona)
                pageControl_->UstawMenu(*s, value);
}

void TQelMemoEditObject::Notification(const void* component)
{
    // Tells the editor that a component is going away. The comparison is by address, and the
    // setters also take the action or menu off the pages already built.
    if (!component)
        return;
    if (component == akcja_)
        SetQeAction(nullptr);
    if (component == menu_)
        SetPopupMenu(nullptr);
}

void TQelMemoEditObject::SetZestaw(const std::string& value)
{
    // 1. The same non-empty set: nothing to do.
    if (value == zestaw_ && !zestaw_.empty())
        return;
    // 2.
    UsunWidoki();
    // Set before OnOdczytZestawu runs, so the handler can read the name of the set it has to load.
    // UsunWidoki has just emptied the pages, so the handler starts from nothing.
    zestaw_ = value;
    // 3.
    if (memo_) {
        // 4.
        if (OnOdczytZestawu && !zestaw_.empty())
            OnOdczytZestawu(*this);
        // 5.
        TQelClientDataSet* master = memo_->DataSource();
        // The memo dataset is detached from its master and closed while its structure changes; the
        // master is remembered and attached again in step 9.
        memo_->SetDataSource(nullptr);
        memo_->Close();
        memo_->QelMemoStructure.clear();
        // 6.
        if (!zestaw_.empty() && !zestawStron_.PolaZestawu.empty()) {
            for (auto& [ident, p] : zestawStron_.PolaZestawu) {
                // The column name is made from ident and name and cut to 30 characters. It is
                // stored in the concept, because PoleGetText and PoleChange find their concept
                // through it.
                p->pole = XmlElementName(p->ident + "_" + p->nazwa).substr(0, 30);
                const char typ = p->Typ();
                // Types with a natural size get 0, a dictionary code ('W') 30 and other text 200
                // characters. The entry pushed below lists its parts in a fixed order divided by
                // semicolons, beginning with column name, type and length.
                p->dlugosc = std::string("INDTBUV").find(typ) != std::string::npos ? 0 : (typ == 'W' ? 30 : 200);
                memo_->QelMemoStructure.push_back(p->pole + ";" + std::string(1, typ) + ";" +
                                                  std::to_string(p->dlugosc) + ";" + kSekcjaMemo + ";" + p->ident +
                                                  ";" + p->nazwa + ";" + p->JM + ";" + p->OpisJM);
            }
        } else {
            // Without concepts a single placeholder field is defined, so that the structure is not
            // left empty.
            memo_->QelMemoStructure.push_back(kPustePole);
        }
        // 7.
        const std::weak_ptr<TQelMemoEditObject*> zywy = zywy_;
        // These functions are stored in the memo dataset and may outlive the editor, so they hold
        // a weak pointer and test it on each call. With the editor gone the plain text of the
        // field is shown.
        auto tekst = [zywy](DataSetField& f) {
            const auto z = zywy.lock();
            if (z && *z)
                return (*z)->PoleGetText(f);
            return f.IsNull() ? std::string() : f.AsString();
        };
        memo_->QelCreateFieldStructure(
            [zywy](DataSetField& f) {
                if (const auto z = zywy.lock(); z && *z)
                    (*z)->PoleChange(f);
            },
            tekst);
        for (int i = 0; i < memo_->FieldCount(); ++i)
            memo_->SetOnGetText(memo_->Fields(i).FieldName(),
                                [tekst](const DataSetField& f) { return tekst(const_cast<DataSetField&>(f)); });
        // 8. A page that cannot be built stops the change here: the tabs
        // built so far stay and the record stays closed.
        if (!zestaw_.empty() && pageControl_) {
            pageControl_->DisableAlign();
            try {
                for (auto& [ident, s] : zestawStron_.strony)
                    pageControl_->UtworzStrone(*this, *s);
            } catch (...) {
                // Aligning is switched back on before the exception goes on, so each DisableAlign
                // has its EnableAlign.
                pageControl_->EnableAlign();
                throw;
            }
            pageControl_->EnableAlign();
        }
        // 9.
        memo_->SetDataSource(master);
        // Reload is needed just when attaching the master has not already opened the dataset.
        if (!memo_->Active())
            memo_->Reload();
    }
    // 10.
    if (!zestaw_.empty() && akcja_ && akcja_->AlterReadOnly())
        SetReadOnly(!akcja_->QelActionActive());
}

std::string TQelMemoEditObject::PoleGetText(DataSetField& field)
{
    std::string tekst = field.IsNull() ? std::string() : field.AsString();
    if (!memo_ || !memo_->Active())
        return tekst;
    const TOpisPojecia* p = zestawStron_.WyszukajOpisPojecia(field.FieldName());
    if (!p)
        return tekst;
    // The default is shown without being stored: the field stays empty until a value is written,
    // for example by Inicjowanie.
    if (PustaWartosc(field) && !p->Domyslne.empty())
        return p->Domyslne;
    switch (p->Typ()) {
    case 'W':
        // The field holds the code and the user sees its text from zakres: with "1=Tak" the stored
        // "1" shows "Tak". A code that is not listed shows as empty.
        return field.IsNull() ? std::string() : WartoscListy(p->zakres, field.AsString());
    case 'B':
        return field.IsNull() ? tekst : (field.AsBoolean() ? "Tak" : "Nie");
    case 'N':
        if (!p->Format.empty())
            return FormatNumber(field.IsNull() ? 0.0 : field.AsFloat(), p->Format);
        return tekst;
    case 'D':
    case 'T':
        if (!p->Format.empty())
            return FormatDateTime(p->Format, field.IsNull() ? 0.0 : field.AsDateTime());
        return tekst;
    default:
        return tekst;
    }
}

// Keeps a point total up to date by adding the difference between the new and the old answer. With
// the lines "A=1" and "B=3", a change from "A" to "B" raises a total of 5 to 7, and clearing the
// answer then takes it to 4.
void TQelMemoEditObject::PoleChange(DataSetField& field)
{
    if (!memo_)
        return;
    const TOpisPojecia* p = zestawStron_.WyszukajOpisPojecia(field.FieldName());
    if (!p || !p->SumaDoPojecia)
        return;
    DataSetField* cel = memo_->FindField(p->SumaDoPojecia->pole);
    // A concept that sums into its own field would change itself again, so it is left out.
    if (!cel || cel == &field)
        return;
    const std::string stara = memo_->QelOldValue(field);
    const std::string nowa = TekstWartosci(field);
    if (cel->DataType() == TFieldType::ftInteger || cel->DataType() == TFieldType::ftLargeint ||
        cel->DataType() == TFieldType::ftSmallint) {
        const long long roznica = PunktyCalkowite(p->Punkty, nowa) - PunktyCalkowite(p->Punkty, stara);
        // A zero difference writes nothing, so an empty total stays empty until points really
        // change.
        if (roznica != 0)
            cel->SetAsInteger((cel->IsNull() ? 0 : cel->AsInteger()) + roznica);
    } else {
        const double roznica = PunktyLiczba(p->Punkty, nowa) - PunktyLiczba(p->Punkty, stara);
        if (roznica != 0)
            cel->SetAsFloat((cel->IsNull() ? 0.0 : cel->AsFloat()) + roznica);
    }
}

// Fills the empty fields of the active page; values already present are kept. When aParamText is
// given it is the one source, and a concept missing there gets neither its default nor a template.
// Otherwise the default comes first, then for 'U' and 'V' the template file.
void TQelMemoEditObject::Inicjowanie(const std::string& aParamText)
{
    if (!pageControl_ || !memo_)
        return;
    TOpisStrony* strona = pageControl_->AktywnaStrona(zestawStron_);
    if (!strona)
        return;
    const TQelParamList poprzedni(aParamText);
    auto doEdycji = [this] {
        // The master goes into edit before the memo dataset. Both are touched just from the browse
        // state, so calling this for each filled field is harmless.
        if (TQelClientDataSet* master = memo_->DataSource())
            if (master->Active() && master->State() == TDataSetState::dsBrowse)
                master->Edit();
        if (memo_->State() == TDataSetState::dsBrowse)
            memo_->Edit();
    };
    for (auto& [ident, p] : strona->polaStrony) {
        DataSetField* f = memo_->FindField(p->pole);
        if (!f || !PustaWartosc(*f))
            continue;
        Variant wartosc;
        if (!aParamText.empty()) {
            wartosc = WartoscZTekstu(poprzedni, *p);
        } else if (!p->Domyslne.empty()) {
            wartosc = Variant(p->Domyslne);
        } else if ((p->Typ() == 'U' || p->Typ() == 'V') && ini_) {
            // The template's path is an entry of the PROGRAM section, looked up under the field's
            // address.
            const std::string t = TekstSzablonu(ini_->ReadAsString("PROGRAM", FieldAddress(*f)));
            if (!t.empty())
                wartosc = Variant(t);
        }
        if (wartosc.IsNull())
            continue;
        // Reached once there is a value to store, so a page with nothing to fill does not put the
        // record into edit.
        doEdycji();
        f->SetValue(wartosc);
    }
}

} // namespace qel
