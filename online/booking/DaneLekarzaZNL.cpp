/*
 * Links a person of the local database with a doctor of the portal: his addresses, the facilities
 * they belong to, his services and free slots. SetKluczOsoby loads the person, then
 * WczytajDaneLekarza takes the identifier and address map from his memo record and asks the portal
 * for the rest. The identifier, map, services and readiness flags are mirrored in the shared znl_
 * object, whose listeners are told through Powiadom. Operations on an address or its services work
 * on the current row of Dozodory, so the caller must position it first. The Przygotuj methods
 * change only data in memory and the record being edited; ZapiszSpecjalnosci or Zapisz stores
 * them.
 */
#include "DaneLekarzaZNL.h"

#include "PodmiotyNazwy.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelSqlProvider.h"
#include "QelDates.h"
#include "QelText.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZnanyLekarz.h"

namespace qel::booking {

namespace {

// Splits text into lines, accepting both "\n" and "\r\n" endings. Blank lines are dropped; other
// blanks within the kept lines stay.
std::vector<std::string> Linie(const std::string& tekst)
{
    std::vector<std::string> wynik;
    for (std::string l : SplitString(tekst, "\n")) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (!Trim(l).empty())
            wynik.push_back(l);
    }
    return wynik;
}

} // namespace

std::string DzienTygodnia(const TQelParamList& parametry, TDateTime data)
{
    static const char* const kDni[] = {"Nd", "Pn", "Wt", "Śr", "Cz", "Pt", "So"};
    // Days count from 1 for Sunday, so Monday is 2 and takes kDni[1], "Pn". An abbreviation from
    // the settings wins over the table, and a number outside 1 to 7 never indexes it.
    const int dzien = DayOfWeek(data);
    const std::string skrot = parametry.ReadAsString("DniTygodniaSkrOdNiedzieli", std::to_string(dzien), "");
    return !skrot.empty() || dzien < 1 || dzien > 7 ? skrot : kDni[dzien - 1];
}

// Turns slot starts into one group per day, with the first start, the end and the count. The
// starts must come with the slots of a day next to each other, as each is compared only with the
// group being built; a gap within a day does not split it.
std::vector<DzienSlotow> PogrupujSloty(const std::vector<TDateTime>& starty)
{
    std::vector<DzienSlotow> dni;
    DzienSlotow grupa;
    int dlugosc = 0;
    for (const TDateTime start : starty) {
        if (grupa.Ilosc > 0 && DateOf(start) != DateOf(grupa.Od)) {
            dni.push_back(grupa);
            grupa = DzienSlotow();
            dlugosc = 0;
        }
        ++grupa.Ilosc;
        if (grupa.Ilosc == 1)
            grupa.Od = start;
        // The slot length is the distance from the day's first start to the next later one. Starts
        // 08:00, 08:20 and 08:40 give 20 minutes, so the group ends at 09:00 with a count of 3.
        // The small addition keeps a product such as 19.9999999 from being cut to 19.
        if (dlugosc == 0 && grupa.Od < start)
            dlugosc = static_cast<int>((start - grupa.Od) * 1440.0 + 1e-6);
        // A day with a single slot has no known length, so its end equals its start.
        grupa.Do = start + dlugosc / 1440.0;
    }
    // The loop stores a group only when the next day begins, so the last one is added here.
    if (grupa.Ilosc > 0)
        dni.push_back(grupa);
    return dni;
}

TdmDaneLekarzaZNL::TdmDaneLekarzaZNL(TdmSystem& system, TdmZnanyLekarz& znl, const PatientProgramContext& pacjenci)
    : system_(system), znl_(znl), osoby_(std::make_unique<TdmOsoby>(system)),
      pacjenci_(std::make_unique<TdmPacjenci>(system, pacjenci))
{
    pacjenci_->SynchronizacjaTelefonow = true;
    provider_ = system_.NewProvider();
    query_.Name = "DaneLekarzaZNLZapytanie";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(provider_);
    // One row per portal address: the first two fields come from the portal, the other three
    // describe the linked facility and stay unset when there is none.
    Dozodory.Name = "Dozodory";
    Dozodory.AddField("ZNL_Ident", TFieldType::ftInteger);
    Dozodory.AddField("ZNL_Name", TFieldType::ftString, 100);
    Dozodory.AddField("Klucz", TFieldType::ftInteger);
    Dozodory.AddField("Nazwa", TFieldType::ftString, 100);
    Dozodory.AddField("Grupa", TFieldType::ftString, 1);
    Dozodory.CreateDataSet();
    // One row per day of slots, holding the exact times and also their texts.
    Dyzury.Name = "Dyzury";
    Dyzury.AddField("Data", TFieldType::ftString, 10);
    Dyzury.AddField("Data_od", TFieldType::ftDateTime);
    Dyzury.AddField("Data_do", TFieldType::ftDateTime);
    Dyzury.AddField("Opis", TFieldType::ftString, 5);
    Dyzury.AddField("Godz_od", TFieldType::ftString, 5);
    Dyzury.AddField("Godz_do", TFieldType::ftString, 5);
    Dyzury.AddField("Ilosc", TFieldType::ftInteger);
    Dyzury.CreateDataSet();
    UtworzRezerwacje();
}

void TdmDaneLekarzaZNL::WyczyscDyzury() { Dyzury.EmptyDataSet(); }

void TdmDaneLekarzaZNL::PobierzDyzury(TDateTime od, TDateTime koniec, const TQelParamList& parametry)
{
    // Tested before the table is cleared, so a wrong range leaves the rows already loaded in
    // place.
    if (DateOf(koniec) < DateOf(od))
        throw Error("Data końca okresu wcześniejsza od początku");
    WyczyscDyzury();
    if (Dozodory.IsEmpty())
        return;
    const std::string adres = std::to_string(Dozodory.FieldByName("ZNL_Ident").AsInteger());
    // The last day is included: the end passed is the midnight after it, so a range of one day
    // asks for a full 24 hours.
    const std::string odpowiedz = znl_.GetDoctorSlots(adres, DateOf(od), DateOf(koniec) + 1);
    std::vector<TDateTime> starty;
    const std::unique_ptr<TznlArrayOfSlots> sloty = znl_.SlotsFromJSon(odpowiedz, "_items");
    for (const auto& slot : sloty->items)
        starty.push_back(slot->start);
    for (const DzienSlotow& d : PogrupujSloty(starty)) {
        Dyzury.Append();
        Dyzury.FieldByName("Data").SetAsString(FormatDateTime("dd-mm-yyyy", d.Od));
        Dyzury.FieldByName("Data_od").SetAsDateTime(d.Od);
        Dyzury.FieldByName("Data_do").SetAsDateTime(d.Do);
        Dyzury.FieldByName("Opis").SetAsString(DzienTygodnia(parametry, d.Od));
        Dyzury.FieldByName("Godz_od").SetAsString(FormatDateTime("hh:nn", d.Od));
        Dyzury.FieldByName("Godz_do").SetAsString(FormatDateTime("hh:nn", d.Do));
        Dyzury.FieldByName("Ilosc").SetAsInteger(d.Ilosc);
        Dyzury.Post();
    }
    Dyzury.First();
}

TdmDaneLekarzaZNL::~TdmDaneLekarzaZNL() { ReleaseModule(system_, {&query_}, {&provider_}); }

bool TdmDaneLekarzaZNL::WczytajSlownikiZNL()
{
    // The flags fall first, so any early exit below leaves the dictionaries marked as not loaded.
    saDaneZNL_ = false;
    znl_.SaDaneZNL = false;
    uslugi_.clear();
    lekarze_.clear();
    if (!znl_.Autoryzacja())
        return false;
    if (!znl_.ZN_Get(znl_.UrlZNL() + "services"))
        return false;
    // Both lists are read into locals and moved to the members together, so a failure on the
    // doctors never leaves services without them. Each reply is parsed before the next request, as
    // ResponseText is read anew for each.
    std::vector<std::string> uslugi, lekarze;
    try {
        uslugi = Linie(znl_.ServicesFromJSon(znl_.ResponseText(), "_items"));
        if (!znl_.ZN_Get(znl_.UrlFacility() + "doctors"))
            return false;
        lekarze = Linie(znl_.DoctorsFromJSon(znl_.ResponseText(), "_items")->Dictionary());
    } catch (const Error&) {
        // An answer of another shape: the portal's data are not there.
        return false;
    }
    uslugi_ = std::move(uslugi);
    lekarze_ = std::move(lekarze);
    saDaneZNL_ = true;
    znl_.SaDaneZNL = true;
    // Told once the flag is up: a listener reads it.
    znl_.Powiadom();
    return true;
}

void TdmDaneLekarzaZNL::SetKluczOsoby(std::int64_t klucz)
{
    // The same key again reads nothing from the database or the portal.
    if (klucz == klucz_)
        return;
    klucz_ = klucz;
    // Until the person's own data are read the link holds no doctor, so a
    // failure on the way leaves nothing of the previous person's for the
    // link's users to send to.
    ident_.clear();
    mapa_.clear();
    saDaneDoktora_ = false;
    znl_.SetDoctorId({});
    znl_.Dozodory.clear();
    znl_.SpecjalnosciDoktora.clear();
    znl_.SaDaneDoktora = false;
    try {
        osoby_->SetKluczOsoby(klucz);
    } catch (...) {
        // The listeners learn of the emptied state before the error goes on to the caller.
        znl_.Powiadom();
        throw;
    }
    WczytajDaneLekarza();
}

void TdmDaneLekarzaZNL::WczytajDaneLekarza()
{
    TQelClientDataSet& memo = osoby_->OsobyPrawaMemo;
    // Without a positive key, an active memo and a person record, the identifier and map are empty
    // and the portal is not asked for a doctor.
    const bool jest = klucz_ > 0 && memo.Active() && !osoby_->Osoby.IsEmpty();
    ident_ = jest ? Trim(memo.FieldByName("ZNL_Ident").AsString()) : std::string();
    mapa_ = jest ? Linie(memo.FieldByName("ZNL_Dozodory").AsString()) : std::vector<std::string>{};
    // Must come before the portal calls below: they take no identifier and depend on the one set
    // here.
    znl_.SetDoctorId(ident_);
    znl_.Dozodory = mapa_;
    znl_.SpecjalnosciDoktora.clear();
    specjalnosci_ = TQelParamList();
    Dozodory.EmptyDataSet();
    saDaneDoktora_ = false;
    znl_.SaDaneDoktora = false;
    try {
        // An empty name means that the portal gave no doctor: the flags stay down and the address
        // table empty, without an error.
        if (!ident_.empty() && !znl_.GetDoctorName().empty()) {
            saDaneDoktora_ = true;
            znl_.SaDaneDoktora = true;
            const std::string adresy = znl_.GetDoctorAddresses();
            WypelnijDozodory(adresy);
            // Sections are looked up under two kinds of name: "ZNL_" with the portal address, and
            // the bare key of the linked facility. The methods that change a link or a service
            // must keep the two in step.
            specjalnosci_ = TQelParamList(znl_.GetDoctorServices(Linie(adresy)));
            znl_.SpecjalnosciDoktora = specjalnosci_.GetParamText();
        }
    } catch (...) {
        // The doctor and his addresses are the person's already: the
        // listeners hear of them also when the portal fails.
        znl_.Powiadom();
        throw;
    }
    Dozodory.First();
    znl_.Powiadom();
}

// Adds rows from lines of the form "address=name" and joins them with mapa_, whose lines are
// "address=facility". It only appends, so the caller empties the table first.
void TdmDaneLekarzaZNL::WypelnijDozodory(const std::string& adresy)
{
    for (const std::string& linia : Linie(adresy)) {
        const std::string id = NazwaLinii(linia);
        Dozodory.Append();
        Dozodory.FieldByName("ZNL_Ident").SetAsInteger(StrToIntDef(id, 0));
        Dozodory.FieldByName("ZNL_Name").SetAsString(WartoscLinii(linia));
        for (const std::string& m : mapa_)
            if (NazwaLinii(m) == id) {
                // With "12=345" in the map, address 12 is linked to facility 345. A value that is
                // not a positive number leaves the row unlinked, and the first map line for an
                // address decides.
                const std::int64_t zaklad = StrToIntDef(Trim(WartoscLinii(m)), 0);
                if (zaklad > 0)
                    UstawZaklad(zaklad);
                break;
            }
        Dozodory.Post();
    }
}

// Fills the facility fields of the current row, which the caller must already have put in append
// or edit mode and must post afterwards.
void TdmDaneLekarzaZNL::UstawZaklad(std::int64_t zaklad)
{
    Dozodory.FieldByName("Klucz").SetAsInteger(zaklad);
    Dozodory.FieldByName("Nazwa").SetAsString(NazwaPodmiotuWZapytaniu(query_, "M", zaklad));
    const Variant grupa = FirstValue(query_, "SELECT GRUPA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(zaklad)});
    Dozodory.FieldByName("Grupa").SetAsString(grupa.IsNull() ? "" : Trim(grupa.AsString()));
}

// Links the current address to a facility, replacing any earlier link. Moving address 12 from
// facility 5 to 7 turns "12=5" into "12=7", deletes section "5" and fills section "7" from
// "ZNL_12". Without a current address or a positive key nothing changes.
void TdmDaneLekarzaZNL::PrzygotujPodlaczenie(std::int64_t zaklad)
{
    const std::string adres = AdresBiezacy();
    if (adres.empty() || zaklad <= 0)
        return;
    const std::string nowy = adres + "=" + std::to_string(zaklad);
    bool byl = false;
    for (std::string& m : mapa_)
        if (NazwaLinii(m) == adres) {
            m = nowy;
            byl = true;
        }
    if (!byl)
        mapa_.push_back(nowy);
    znl_.Dozodory = mapa_;
    // The old key has to be read before UstawZaklad overwrites it in the row, or its section could
    // not be found and removed.
    const std::int64_t stary = ZakladBiezacy();
    if (stary > 0)
        specjalnosci_.DelSection(std::to_string(stary));
    Dozodory.Edit();
    UstawZaklad(zaklad);
    Dozodory.Post();
    const ParamSection* uslugiAdresu = specjalnosci_.FindSection("ZNL_" + adres);
    const std::string tekst = uslugiAdresu ? uslugiAdresu->Text() : std::string();
    // The facility gets its own copy of the address's services; when the address has none, the
    // section is set to empty text.
    specjalnosci_.GetSection(std::to_string(zaklad)).SetText(tekst);
    std::string linie;
    for (const std::string& m : mapa_)
        linie += (linie.empty() ? "" : "\n") + m;
    ZmienPole("ZNL_Dozodory", linie);
}

// Puts the value into the memo record, opening the person's record for editing first if needed.
// Only the memo is posted here; the write to the database is left to OsobyZapisz.
void TdmDaneLekarzaZNL::ZmienPole(const char* pole, const std::string& wartosc)
{
    TQelClientDataSet& o = osoby_->Osoby;
    TQelClientDataSet& memo = osoby_->OsobyPrawaMemo;
    if (!Editing(o))
        o.Edit();
    if (!Editing(memo))
        memo.Edit();
    memo.FieldByName(pole).SetAsString(wartosc);
    memo.Post();
    osoby_->OsobyPrzedZapisem();
}

std::vector<std::string> TdmDaneLekarzaZNL::SpecjalnosciDozodoru()
{
    // An address without a linked facility has no list here, even if the portal gave services for
    // the address itself.
    if (Dozodory.IsEmpty() || Dozodory.FieldByName("Klucz").IsNull())
        return {};
    const std::int64_t zaklad = Dozodory.FieldByName("Klucz").AsInteger();
    if (zaklad <= 0)
        return {};
    const ParamSection* s = specjalnosci_.FindSection(std::to_string(zaklad));
    return s ? Linie(s->Text()) : std::vector<std::string>{};
}

std::string TdmDaneLekarzaZNL::AdresBiezacy()
{
    return Dozodory.IsEmpty() ? std::string() : std::to_string(Dozodory.FieldByName("ZNL_Ident").AsInteger());
}

std::int64_t TdmDaneLekarzaZNL::ZakladBiezacy()
{
    return Dozodory.IsEmpty() ? 0 : Dozodory.FieldByName("Klucz").AsInteger();
}

void TdmDaneLekarzaZNL::SprawdzNowaSpecjalnosc(const std::string& nazwa)
{
    // The comparison ignores case and outer blanks, and covers only the facility of the current
    // address.
    const std::string szukana = UpperCase(Trim(nazwa));
    for (const std::string& linia : SpecjalnosciDozodoru())
        if (UpperCase(Trim(WartoscLinii(linia))) == szukana)
            throw Error("Podana nazwa specjalności już występuje w wykazie dla lekarza");
}

void TdmDaneLekarzaZNL::DodajSpecjalnosc(const std::string& idUslugi)
{
    // Remembered because the reload below rebuilds Dozodory and loses the current row; the loop
    // afterwards returns to the same facility, or to the first row if it is gone.
    const std::int64_t zaklad = ZakladBiezacy();
    if (znl_.NewDoctorService(idUslugi, AdresBiezacy()).empty())
        throw Error("Wystąpił błąd : " + znl_.Error());
    WczytajDaneLekarza();
    for (Dozodory.First(); !Dozodory.Eof(); Dozodory.Next())
        if (Dozodory.FieldByName("Klucz").AsInteger() == zaklad)
            return;
    Dozodory.First();
}

// Raises if the service is still used by this person, first in the weekly schedule, then in the
// duties from today on; past duties do not block the removal. It deletes nothing, so it belongs
// before UsunSpecjalnoscWSerwisie.
void TdmDaneLekarzaZNL::SprawdzUsuniecieSpecjalnosci(const std::string& idUslugi)
{
    const Variant id(StrToIntDef(Trim(idUslugi), 0));
    if (RowExists(query_,
                  "SELECT FIRST 1 1 FROM DEF_DYZURU DD JOIN GRAFIK_TYGODNIOWY GT ON GT.KLUCZ = DD.GRAFIK_TYG "
                  "JOIN GRAFIK GR ON GR.KLUCZ = GT.GRAFIK JOIN OSOBA_GRAF OG ON OG.GRAFIK = GR.KLUCZ "
                  "WHERE OG.OSOBA = ? AND DD.ZNANYLEKARZ = ?",
                  {Variant(klucz_), id}))
        throw Error("Specjalność występuje w kalendarzu tygodniowym lekarza");
    if (RowExists(query_, "SELECT FIRST 1 1 FROM DYZUR WHERE OSOBA = ? AND ZNANYLEKARZ = ? AND DATA_OD >= ?",
                  {Variant(klucz_), id, Variant::FromDateTime(Today())}))
        throw Error("Specjalność występuje w grafiku lekarza");
}

// Removes the service at the portal only; the local lists keep it until PrzygotujBezSpecjalnosci
// is called.
void TdmDaneLekarzaZNL::UsunSpecjalnoscWSerwisie(const std::string& idUslugi)
{
    if (!znl_.DeleteDoctorService(idUslugi, AdresBiezacy()))
        throw Error("Wystąpił błąd : " + znl_.Error());
}

void TdmDaneLekarzaZNL::PrzygotujBezSpecjalnosci(const std::string& idUslugi)
{
    const std::string id = Trim(idUslugi);
    // Both copies of the list are filtered, the facility's and the address's, since a later
    // PrzygotujPodlaczenie copies the second over the first. With id 7, the lines "7=A" and "9=B"
    // become just "9=B".
    for (const std::string& sekcja : {std::to_string(ZakladBiezacy()), "ZNL_" + AdresBiezacy()}) {
        const ParamSection* s = specjalnosci_.FindSection(sekcja);
        if (!s)
            continue;
        std::string tekst;
        for (const std::string& linia : Linie(s->Text()))
            if (NazwaLinii(linia) != id)
                tekst += linia + "\n";
        specjalnosci_.GetSection(sekcja).SetText(tekst);
    }
    ZmienPole("ZNL_Specjalnosci", specjalnosci_.GetParamText());
}

void TdmDaneLekarzaZNL::ZapiszSpecjalnosci()
{
    system_.RunTransaction([&] { osoby_->OsobyZapisz(); });
    // The link gets the new list only after the transaction returns, so a failed save leaves it
    // with the earlier one.
    znl_.SpecjalnosciDoktora = specjalnosci_.GetParamText();
    znl_.Powiadom();
}

bool TdmDaneLekarzaZNL::Edycja() const { return Editing(osoby_->Osoby); }

void TdmDaneLekarzaZNL::SprawdzPrzedZapisem()
{
    const std::string ident = Trim(osoby_->OsobyPrawaMemo.FieldByName("ZNL_Ident").AsString());
    // Persons without an identifier are not compared, so any number of them may have none. The
    // trimmed text is what Zapisz stores, so the equality test compares like with like.
    if (!ident.empty()) {
        const Variant inne = FirstValue(query_, "SELECT COUNT(*) FROM OSOBY WHERE KLUCZ <> ? AND ZNL_IDENT = ?",
                                        {Variant(klucz_), Variant(ident)});
        if (!inne.IsNull() && inne.AsInteger() > 0)
            throw Error("Wskazany identyfikator przydzielono już innej osobie");
    }
    osoby_->OsobyPrzedZapisem();
}

void TdmDaneLekarzaZNL::Zapisz()
{
    TQelClientDataSet& o = osoby_->Osoby;
    // Joined to the caller's transaction when one is open; the portal is
    // asked again only after the commit.
    system_.RunTransaction(
        [&] {
            if (!Editing(o))
                o.Edit();
            // The identifier is edited in the memo, but the duplicate test in SprawdzPrzedZapisem
            // searches the column of OSOBY; copying it here keeps the two equal. That test is not
            // run by this method, so the caller runs it first.
            o.FieldByName("ZNL_IDENT").SetAsString(Trim(osoby_->OsobyPrawaMemo.FieldByName("ZNL_Ident").AsString()));
            osoby_->OsobyZapisz();
        },
        [this] { WczytajDaneLekarza(); });
}

void TdmDaneLekarzaZNL::Anuluj()
{
    osoby_->OsobyAnuluj();
}

} // namespace qel::booking
