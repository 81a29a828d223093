/*
 * Describes the code lists as static tables and edits them as memo-file datasets sharing one
 * in-memory copy of the SYSTEMU_DANE row. Otworz loads the row and binds the lists to its
 * WYKAZYDANYCH text; entry changes and a new default account put the row in edit, and Zapisz
 * writes both memos back in one UPDATE. The flag wczytywanie_ keeps the entry checks silent while
 * the row itself is loaded, posted or cancelled. Otworz must run before entries or the account are
 * read or changed.
 */
#include "dSlownikiSystemu.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelIdentyfikatory.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dZmienneSystemu.h"

namespace qel {

namespace {

using K = KontrolaSlownika;

std::vector<PoleSlownika> IdentNazwa(int ident, int nazwa)
{
    return {{"Ident", "Identyfikator", ident}, {"Nazwa", "Nazwa", nazwa}};
}

// Gives the section and key under which the account is both read and written; a layout without the
// variable raises an error instead of handing the callers a null pointer.
const ZmiennaUkladu& ZmiennaKonta()
{
    const ZmiennaUkladu* z = ZmiennaWgNazwy(UkladZmiennych(), "KontoBankowe");
    if (!z)
        throw Error("Brak zmiennej KontoBankowe");
    return *z;
}

// Lowers the flag in its destructor, so an exception during loading cannot leave the entry checks
// switched off. It does not nest: the end of an inner guard would lower the flag for the outer one
// too.
struct Wczytywanie {
    bool& flaga;
    explicit Wczytywanie(bool& f) : flaga(f) { flaga = true; }
    ~Wczytywanie() { flaga = false; }
};

} // namespace

const std::vector<SlownikSystemu>& SlownikiMedyczne()
{
    // The first field of an entry is its key: it becomes KeyField and Sprawdz requires it.
    // "DniPobytu" has size 0 and therefore becomes an integer column.
    static const std::vector<SlownikSystemu> s = {
        {"Oddziały NFZ", "", "KasyChorych", IdentNazwa(3, 30), '=', true, K::Brak},
        {"Wizyty w gabinecie", "Programy medyczne", "ProgramyMed", IdentNazwa(5, 50), '=', true, K::Standardowa},
        {"Wizyty w gabinecie", "Typ wizyty", "TypWizytyWGabinecie", IdentNazwa(5, 50), '=', true, K::Standardowa},
        {"Specjalności medyczne", "", "WykazSpecjalnosci", IdentNazwa(15, 60), '=', true, K::Standardowa},
        {"Dokumenty / Aparatura", "Rodzaje dokumentów medycznych", "RodzajeDokumentowMedycznych", IdentNazwa(3, 50),
         '=', true, K::Standardowa},
        {"Dokumenty / Aparatura", "Rodzaje aparatury medycznej", "RodzajeAparatowMedycznych", IdentNazwa(10, 50), '=',
         true, K::Standardowa},
        {"Próbki laboratorium", "", "MaterialyProbek", IdentNazwa(3, 40), '=', true, K::Standardowa},
        {"Zestawy edycyjne", "", "ZestawyFormatek", IdentNazwa(10, 30), '=', true, K::Standardowa},
        {"Diety / godz pod. leków", "Godziny podania leków", "GodzPodaniaLekow", IdentNazwa(3, 20), '=', true,
         K::Standardowa},
        {"Diety / godz pod. leków", "Rodzaje diet", "RodzajeDiet", IdentNazwa(5, 50), '=', true, K::Standardowa},
        {"Pobyty szpitalne", "", "TypyPobytowSzpitalnych",
         {{"Ident", "Identyfikator", 5}, {"Nazwa", "Nazwa", 50}, {"DniPobytu", "Dni pobytu", 0}}, ';', false,
         K::Standardowa},
    };
    return s;
}

const std::vector<SlownikSystemu>& SlownikiRozne()
{
    static const std::vector<SlownikSystemu> s = {
        {"Banki", "", "Banki", {{"Konto", "Konto", 60}, {"Nazwa", "Nazwa banku", 60}}, '=', true, K::Bank},
        {"Grupy firm", "", "GrupyFirm", IdentNazwa(1, 40), '=', true, K::Standardowa},
        {"Jednostki miary", "", "JednostkiMiaryMaterialow", IdentNazwa(3, 20), '=', true, K::Standardowa},
        {"Grupy towarowe", "", "GrupyMaterialow", IdentNazwa(3, 50), '=', true, K::Standardowa},
    };
    return s;
}

TdmSlownikiSystemu::TdmSlownikiSystemu(const std::vector<SlownikSystemu>& uklad) : uklad_(uklad)
{
    wiersz_.Name = "Systemu_dane";
    wiersz_.AddField("WYKAZYDANYCH", TFieldType::ftMemo);
    wiersz_.AddField("ZMIENNE", TFieldType::ftMemo);
    wiersz_.CreateDataSet();
    for (const SlownikSystemu& s : uklad_) {
        auto ds = std::make_unique<TQelMemoFileDataSet>();
        ds->Name = s.sekcja;
        for (const PoleSlownika& p : s.pola)
            ds->AddField(p.nazwa, p.rozmiar > 0 ? TFieldType::ftString : TFieldType::ftInteger, p.rozmiar);
        ds->SectionName = s.sekcja;
        ds->Delimiter = std::string(1, s.separator);
        ds->KeyField = s.pola.front().nazwa;
        // Points into uklad_, the object's own copy of the layout, which stays unchanged after
        // construction; copying the object is forbidden, so the handler's pointers remain valid.
        const SlownikSystemu* opis = &s;
        ds->BeforePost = [this, opis](TQelClientDataSet& d) { Sprawdz(*opis, d); };
        slowniki_.push_back(std::move(ds));
    }
}

TdmSlownikiSystemu::~TdmSlownikiSystemu()
{
    for (auto& ds : slowniki_)
        ds->SetDataSource(nullptr);
}

void TdmSlownikiSystemu::Sprawdz(const SlownikSystemu& s, TQelClientDataSet& ds) const
{
    if (s.kontrola == K::Brak || wczytywanie_)
        return;
    // Trimmed values are tested, so a key or name of blanks counts as missing.
    const std::string klucz = Trim(ds.FieldByName(s.pola.front().nazwa).AsString());
    const std::string nazwa = Trim(ds.FieldByName("Nazwa").AsString());
    if (klucz.empty() || nazwa.empty())
        throw Error(s.kontrola == K::Bank ? kBrakKontaNazwy : kBrakIdentyfikatoraNazwy);
    if (s.kontrola == K::Bank && !PoprawnyNumerKonta(klucz))
        throw Error(kBlednaStrukturaKonta);
}

void TdmSlownikiSystemu::Otworz(Transaction& tr)
{
    Statement st(tr, "SELECT FIRST 1 WYKAZYDANYCH, ZMIENNE FROM SYSTEMU_DANE");
    ResultSet rows = st.Open();
    if (!rows.Next())
        throw Error("Brak danych systemowych w bazie");
    const std::string wykazy = rows.IsNull(0) ? std::string() : rows.Value(0).AsString();
    const std::string zmienne = rows.IsNull(1) ? std::string() : rows.Value(1).AsString();
    Wczytywanie w(wczytywanie_);
    // The lists are detached before the row is emptied and bound again after it is posted, so none
    // of them follows a half-filled row.
    for (auto& ds : slowniki_)
        ds->SetDataSource(nullptr);
    wiersz_.EmptyDataSet();
    wiersz_.Append();
    wiersz_.FieldByName("WYKAZYDANYCH").SetAsString(wykazy);
    wiersz_.FieldByName("ZMIENNE").SetAsString(zmienne);
    wiersz_.Post();
    wiersz_.MergeChangeLog();
    for (std::size_t i = 0; i < slowniki_.size(); ++i) {
        TQelMemoFileDataSet& ds = *slowniki_[i];
        ds.SetDataField("WYKAZYDANYCH");
        ds.SetDataSource(&wiersz_);
        if (uklad_[i].wgKlucza)
            ds.SetIndexFieldNames(uklad_[i].pola.front().nazwa);
    }
}

void TdmSlownikiSystemu::Otworz(Connection& db)
{
    Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
    Otworz(tr);
    tr.Commit();
}

TQelMemoFileDataSet& TdmSlownikiSystemu::Slownik(const std::string& sekcja)
{
    // The constructor pushed the lists in layout order, so the index in uklad_ is also the index
    // in slowniki_.
    for (std::size_t i = 0; i < uklad_.size(); ++i)
        if (sekcja == uklad_[i].sekcja)
            return *slowniki_[i];
    throw Error("Brak słownika " + sekcja);
}

bool TdmSlownikiSystemu::Edycja() const
{
    if (wiersz_.State() == TDataSetState::dsEdit)
        return true;
    // An entry still being typed counts as a change even when the row has not been put in edit
    // yet.
    for (const auto& ds : slowniki_)
        if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert)
            return true;
    return false;
}

std::string TdmSlownikiSystemu::Wykazy() const
{
    return const_cast<TQelClientDataSet&>(wiersz_).FieldByName("WYKAZYDANYCH").AsString();
}

void TdmSlownikiSystemu::Edytuj()
{
    if (wiersz_.State() == TDataSetState::dsBrowse)
        wiersz_.Edit();
}

std::string TdmSlownikiSystemu::KontoBankowe() const
{
    const TQelParamList zmienne(const_cast<TQelClientDataSet&>(wiersz_).FieldByName("ZMIENNE").AsString());
    return zmienne.ReadAsString(ZmiennaKonta().sekcja, ZmiennaKonta().klucz);
}

void TdmSlownikiSystemu::UstawKontoBankowe(const std::string& konto)
{
    // An unchanged account returns before Edytuj, so the row is not marked as edited and nothing
    // is written at the next save.
    if (konto == KontoBankowe())
        return;
    TQelParamList zmienne(wiersz_.FieldByName("ZMIENNE").AsString());
    ZapiszZmienna(zmienne, ZmiennaKonta(), konto);
    Wczytywanie w(wczytywanie_);
    Edytuj();
    wiersz_.FieldByName("ZMIENNE").SetAsString(zmienne.GetParamText());
}

void TdmSlownikiSystemu::Zapisz(Transaction& tr)
{
    // Entries are posted before the row's state is tested: posting writes the section text into
    // the row, so testing first would miss the last entry typed.
    for (auto& ds : slowniki_)
        if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert)
            ds->Post();
    if (wiersz_.State() != TDataSetState::dsEdit)
        return;
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?, ZMIENNE = ?",
               {Variant(wiersz_.FieldByName("WYKAZYDANYCH").AsString()),
                Variant(wiersz_.FieldByName("ZMIENNE").AsString())});
}

void TdmSlownikiSystemu::Zapisz(Connection& db)
{
    Transaction tr(db);
    Zapisz(tr);
    tr.Commit();
    // The row leaves edit only after the commit, so a failed save still shows as unsaved in
    // Edycja. The overload taking the caller's transaction leaves the row in edit even when it
    // succeeds.
    if (wiersz_.State() == TDataSetState::dsEdit) {
        Wczytywanie w(wczytywanie_);
        wiersz_.Post();
        wiersz_.MergeChangeLog();
    }
}

void TdmSlownikiSystemu::Anuluj()
{
    // The order matters: the typed entry is dropped first, then the row returns to its last saved
    // text, and only then are the lists read again from it.
    for (auto& ds : slowniki_)
        if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert)
            ds->Cancel();
    Wczytywanie w(wczytywanie_);
    if (wiersz_.State() == TDataSetState::dsEdit)
        wiersz_.Cancel();
    for (auto& ds : slowniki_)
        ds->Reload();
}

} // namespace qel
