/*
 * Downloads an e-referral from P1, keeps its fields as named texts, binds its people and firm to
 * the local registers, sends the acceptance or refusal and records it. Pobierz fills the P1 views,
 * then Pokaz and Dopasuj work from them. A decision runs through PrzedDecyzja, ZarejestrujDecyzje
 * and PoDecyzji, in that order. New register records follow the same pattern: a "Przed" step asks
 * and checks, a "Wewnatrz" step writes, a "Po" step binds and shows. The bound keys share one
 * code: -1 not determined, 0 not found, above 0 a register key.
 */
#include "oPobranieSkierowaniaZP1.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelIdentyfikatory.h"
#include "QelMessageLines.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dE_skierowania.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "oDaneWizyty.h"
#include "oSzpitala.h"
#include "oVovarevared.h"

namespace qel {

namespace {

// Pokazane returns a reference, so the text it gives for an unknown name has to outlive the call.
const std::string kPusty;

// A zero date stands for "no date" and gives an empty text instead of a formatted day.
std::string Data(TDateTime d) { return d == 0 ? std::string() : FormatDateTime("yyyy-mm-dd", d); }

// Stored and shown texts keep their lines apart by LF.
std::string Linie(const std::vector<std::string>& linie)
{
    std::string t;
    // The separator goes before each line but the first, so "a" and "b" give "a\nb" with no line
    // end after the last.
    for (std::size_t i = 0; i < linie.size(); ++i)
        t += (i ? "\n" : "") + linie[i];
    return t;
}

void Wymaz(std::string& s)
{
    // clear() resets the length and may leave the characters in the buffer, so they are
    // overwritten first.
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

} // namespace

// Returns an empty text unless both sides hold a value and the values differ. A blank PESEL in the
// register therefore passes, while ident "111" against PESEL "222" gives the mismatch message. For
// type "2" the register's document must be of type "2" as well; another document type is not
// compared.
std::string ZgodnoscIdentyfikatora(const std::string& typ, const std::string& ident, const std::string& pesel,
                                   const std::string& typDowodu, const std::string& dowod)
{
    const std::string id = Trim(ident);
    if (typ == "P" && !id.empty() && !Trim(pesel).empty() && Trim(pesel) != id)
        return kNiezgodnoscPesel;
    if (typ == "2" && !id.empty() && Trim(typDowodu) == "2" && !Trim(dowod).empty() && Trim(dowod) != id)
        return kNiezgodnoscPaszportow;
    return {};
}

TobjPobranieSkierowaniaZP1::TobjPobranieSkierowaniaZP1(TdmSystem& system, KontekstPobraniaSkierowania kontekst,
                                                       FabrykaWymiany wymiana)
    : system_(system), kontekst_(std::move(kontekst)), fabryka_(std::move(wymiana))
{
    // The parameter was moved into kontekst_ by the initialiser list, so the body reads the member
    // and not the argument.
    FdmPobranie = std::make_unique<TdmPobranieSkierowaniaZP1>(system_);
    PatientProgramContext pc;
    pc.Params = kontekst_.Params;
    pc.Variables = kontekst_.Variables;
    pc.Formats = kontekst_.Formats;
    pc.OrgUnitKey = kontekst_.p1.OrgUnitKey;
    FdmPacjenci = std::make_unique<TdmPacjenci>(system_, pc);
    // The guardian is a row of the same patient register, but has a module of its own so that
    // patient and guardian can be open at the same time.
    FdmOpiekun = std::make_unique<TdmPacjenci>(system_, pc);
    for (TdmPacjenci* dm : {FdmPacjenci.get(), FdmOpiekun.get()})
        dm->Pacjenci.QelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
    FdmOsoby = std::make_unique<TdmOsoby>(system_);
    FirmyProgramContext fc;
    fc.Params = kontekst_.Params;
    fc.Variables = kontekst_.Variables;
    fc.Formats = kontekst_.Formats;
    FdmFirmy = std::make_unique<TdmFirmy>(system_, fc);
    ZleceniaProgramContext zc;
    zc.Params = kontekst_.Params;
    zc.Formats = kontekst_.Formats;
    zc.Variables = kontekst_.Variables;
    FdmZlecenia = std::make_unique<TdmZlecenia>(system_, zc);
    PobytyProgramContext bc;
    bc.Params = kontekst_.Params;
    bc.Formats = kontekst_.Formats;
    bc.Variables = kontekst_.Variables;
    FdmPobyty = std::make_unique<TdmPobyty>(system_, bc);
    FdmPobyty->ObslugaBledowDlaNFZ = true;
    FdmPobyty->ImportZZewnatrz = true;
    // Comes last because it calls the patient, person and firm modules, which have to exist by
    // then. It also gives the bound keys their starting value of -1.
    WyczyscDane();
}

TobjPobranieSkierowaniaZP1::~TobjPobranieSkierowaniaZP1() { ZwolnijDaneP1(); }

// The clock of the context comes first, so the caller can fix the time that goes into the records;
// without one the system time is used.
TDateTime TobjPobranieSkierowaniaZP1::Teraz() const { return kontekst_.zegar ? kontekst_.zegar() : Now(); }

void TobjPobranieSkierowaniaZP1::Log(const std::string& line) const
{
    if (kontekst_.log)
        kontekst_.log(line);
}

TdmE_skierowania& TobjPobranieSkierowaniaZP1::Wymiana()
{
    // The exchange module is created on first use and then kept, because the decision is sent
    // through the same object that read the referral. Without a factory the code counts on
    // FunkcjaNiedostepna not returning, as the next statement calls the factory.
    if (!FdmE_skierowania) {
        if (!fabryka_)
            FunkcjaNiedostepna("e-Skierowanie");
        FdmE_skierowania = fabryka_();
    }
    return *FdmE_skierowania;
}

// --- installation -----------------------------------------------------------------

std::vector<JednostkaRealizujaca> TobjPobranieSkierowaniaZP1::JednostkiRealizujace()
{
    // Without a visit object the list is empty. A current unit of group "I" gets the wards,
    // another group the clinics and rooms; a closed unit dataset leaves the group blank and so
    // also gives the clinics.
    if (!objDaneWizyty)
        return {};
    const std::string grupa = objDaneWizyty->zaklady().Zaklady.Active()
                                  ? objDaneWizyty->zaklady().Zaklady.FieldByName("GRUPA").AsString()
                                  : std::string();
    return FdmPobranie->JednostkiRealizujace(grupa == "I");
}

// Builds the preselected value with the same function as the list, so that it can equal one of the
// list's values. It is empty for groups other than P, D and Z, for instance in an admission room,
// where the list offers wards instead.
std::string TobjPobranieSkierowaniaZP1::JednostkaWstepna()
{
    if (!objDaneWizyty || !objDaneWizyty->zaklady().Zaklady.Active())
        return {};
    TQelClientDataSet& z = objDaneWizyty->zaklady().Zaklady;
    const std::string grupa = z.FieldByName("GRUPA").AsString();
    const std::string jednostka = z.FieldByName("JEDNOSTKA").AsString();
    const std::string nr = z.FieldByName("NRJEDNOSTKI").AsString();
    // A unit without both codes is left out of the list by its query, so it is not proposed here
    // either.
    if ((grupa != "P" && grupa != "D" && grupa != "Z") || (jednostka.empty() && nr.empty()))
        return {};
    return TdmPobranieSkierowaniaZP1::WartoscJednostki(jednostka, nr, z.FieldByName("KLUCZ").AsInteger(),
                                                       z.FieldByName("SYMBOL").AsString());
}

// Gives an empty text when there is no visit object, no current patient or no open patient row, so
// the caller need not test these first.
std::string TobjPobranieSkierowaniaZP1::PeselBiezacegoPacjenta()
{
    if (!objDaneWizyty || objDaneWizyty->Pacjent() <= 0)
        return {};
    TQelClientDataSet& p = objDaneWizyty->dmPacjenci().Pacjenci;
    return p.Active() ? p.FieldByName("PESEL").AsString() : std::string();
}

// --- download -----------------------------------------------------------------------

const std::string& TobjPobranieSkierowaniaZP1::Pokazane(const std::string& nazwa) const
{
    // find is used instead of the index operator, which would add an entry for an unknown name and
    // is not allowed in a const method. The reference points into the map, so it must not be kept
    // across WyczyscDane.
    const auto it = FPokazane.find(nazwa);
    return it == FPokazane.end() ? kPusty : it->second;
}

const std::string& TobjPobranieSkierowaniaZP1::Dokument() const { return FDokument; }

void TobjPobranieSkierowaniaZP1::ZwolnijDaneP1()
{
    // FP1_zaklad was built on *FP1_Firma, so it is released before the firm.
    FP1_zaklad.reset();
    FP1_Firma.reset();
    FP1_Pacjent.reset();
    FP1_LekarzPiel.reset();
    FP1_Zlecenie.reset();
}

void TobjPobranieSkierowaniaZP1::WyczyscDane()
{
    FOdczytano = false;
    // -1 differs from 0 on purpose: the display methods show "no identifier" for a patient at -1
    // and "not found" at 0. Setting 0 here would announce a failed search that never took place.
    FPacjent = FOpiekun = FLekarz = FFirma = FZaklad = -1;
    FPokazane.clear();
    FKluczSkierowania.clear();
    FDokument.clear();
    FKomentarze.clear();
    FWeryfikacja.clear();
    // Forgets a decision already sent to P1, so the next PrzedDecyzja sends anew instead of
    // treating the call as a repeat.
    FWyslano = 0;
    FKluczZlecenia = 0;
    FdmPacjenci->PacjenciWyczysc();
    FdmOpiekun->PacjenciWyczysc();
    FdmOsoby->OsobyWyczysc();
    FdmFirmy->FirmyWyczysc();
}

void TobjPobranieSkierowaniaZP1::Wyczysc()
{
    // Tests the pointer instead of calling Wymiana(), which would create the exchange module, or
    // report it unavailable, just to empty it.
    if (FdmE_skierowania)
        FdmE_skierowania->Skierowanie.Clear();
    ZwolnijDaneP1();
    WyczyscDane();
}

// The PIN comes by value so that this method has its own copy to wipe. A true result means that
// the referral is loaded, shown and matched; on false an error has been shown or the user
// declined.
bool TobjPobranieSkierowaniaZP1::Pobierz(const std::string& klucz, const std::string& kod, std::string pin,
                                        const std::string& pesel)
{
    // Wipes its string in the destructor, so the early returns and exceptions are covered too. It
    // holds a reference, so it must be declared after the string it guards.
    struct Wymazywacz {
        std::string& s;
        ~Wymazywacz() { Wymaz(s); }
    } wymazPin{pin};
    // One of three is enough: the access code, the referral key, or the PIN together with the
    // PESEL. A PIN without a PESEL is refused here before P1 is asked.
    if (Trim(kod).empty() && Trim(klucz).empty() && (Trim(pin).empty() || Trim(pesel).empty())) {
        ErrorMessage(kBrakKodowSkierowania);
        return false;
    }
    // The question comes before the clearing, so answering "no" keeps the referral loaded earlier.
    if (!AskYesNo(kCzyPobracSkierowanie))
        return false;
    // The old data goes before P1 is called. If the download then fails, FOdczytano stays false
    // and no decision can be made on the previous referral.
    ZwolnijDaneP1();
    WyczyscDane();
    // The access code wins; the PIN followed by the PESEL only without it.
    std::string wysylany = Trim(kod);
    // PIN "1234" and PESEL "11111111111" are sent as "123411111111111". With the key alone the
    // sent text stays empty.
    if (wysylany.empty() && !Trim(pin).empty() && !Trim(pesel).empty())
        wysylany = Trim(pin) + Trim(pesel);
    // Placed after the text has its final value; being declared later, the guard is destroyed
    // first and wipes a string that still exists.
    Wymazywacz wymazKod{wysylany};
    TdmE_skierowania& e = Wymiana();
    e.OdczytSkierowaniaDoRealizacji(klucz, wysylany);
    if (e.Blad()) {
        std::vector<std::string> linie{kBledyPobieraniaSkierowania};
        linie.insert(linie.end(), e.BledySkierowania().begin(), e.BledySkierowania().end());
        ErrorMessage(JoinMessageLines(linie));
        return false;
    }
    std::vector<std::string> ostrzezenia;
    // Warnings do not stop the download. They are taken from the same list as the errors and are
    // shown at the end, below the success message.
    if (e.Ostrzezenie()) {
        ostrzezenia.push_back(kOstrzezeniaSkierowania);
        ostrzezenia.push_back(JoinMessageLines(e.BledySkierowania()));
    }
    // Without the key the referral could not be looked up among the orders, nor could a decision
    // on it be sent.
    if (Trim(e.KluczSkierowania()).empty()) {
        ErrorMessage(kBrakKluczaSkierowania);
        return false;
    }
    // The test uses the key returned by P1, because the klucz argument may be empty when the
    // referral was fetched by code or PIN.
    if (FdmPobranie->SkierowanieZarejestrowane(e.KluczSkierowania())) {
        ErrorMessage(kSkierowanieZarejestrowane);
        return false;
    }
    // These copies feed the later decision: the key goes into the message to P1 and the order, the
    // document and the comments go into the history row.
    FKluczSkierowania = e.KluczSkierowania();
    FDokument = e.DokumentSkierowania();
    FKomentarze = Linie(e.Komentarze());
    FWeryfikacja = e.BledySkierowania();
    FP1_Pacjent = std::make_unique<TP1_Pacjent>(kontekst_.p1, e.Skierowanie);
    // The firm must be built before the unit, whose constructor takes *FP1_Firma.
    FP1_Firma = std::make_unique<TP1_Firma>(kontekst_.p1, e.Skierowanie);
    FP1_zaklad = std::make_unique<TP1_zaklad>(kontekst_.p1, e.Skierowanie, *FP1_Firma);
    FP1_LekarzPiel = std::make_unique<TP1_LekarzPiel>(kontekst_.p1, e.Skierowanie);
    FP1_Zlecenie = std::make_unique<TP1_Zlecenie>(e.Skierowanie);
    Pokaz();
    Dopasuj();
    std::vector<std::string> linie{kSkierowaniePobrane};
    linie.insert(linie.end(), ostrzezenia.begin(), ostrzezenia.end());
    InfoMessage(JoinMessageLines(linie));
    // Set after showing and matching, so an exception in either leaves the referral unread and
    // PrzedDecyzja returns false.
    FOdczytano = true;
    return true;
}

// Dereferences the five P1 views without testing them, so they must be created first. The names
// given to Ustaw act as keys: the printout, the new firm, the firm's unit row and the order read
// values back by them, so a renamed entry must be changed there too.
void TobjPobranieSkierowaniaZP1::Pokaz()
{
    const TP1_Pacjent& p = *FP1_Pacjent;
    Ustaw("PNazwisko", p.Nazwisko());
    Ustaw("PImie1", p.Imie1());
    Ustaw("PImie2", p.Imie2());
    // The shown text replaces the code, so code that needs the type itself asks the P1 view. An
    // unknown type falls back to its description; for the guardian below it falls back to the bare
    // code.
    Ustaw("PTypIdent", p.TypIdent() == "P" ? "Pesel" : p.TypIdent() == "2" ? "Paszport" : p.TypIdentOpis());
    Ustaw("PIdent", p.Ident());
    // A code other than "M" or "F" leaves the field blank.
    Ustaw("PPLec", p.Plec() == "M" ? "Mężczyzna" : p.Plec() == "F" ? "Kobieta" : std::string());
    Ustaw("PDataUrodzenia", Data(p.DataUr()));
    Ustaw("PKraj", p.NazwaKraju());
    Ustaw("PPanstwo", p.PanstwoKod());
    Ustaw("PKodPoczt", p.KodPoczt());
    Ustaw("PTeryt", p.Teryt());
    Ustaw("PMiejscowosc", p.Miejscowosc());
    Ustaw("PUlica", p.Ulica());
    Ustaw("PDom", p.Dom());
    Ustaw("PLokal", p.Lokal());
    Ustaw("ONazwisko", p.OpNazwisko());
    Ustaw("OImie1", p.OpImie1());
    Ustaw("OImie2", p.OpImie2());
    Ustaw("OTypIdent", p.OpTypIdent() == "P" ? "Pesel" : p.OpTypIdent() == "2" ? "Paszport" : p.OpTypIdent());
    Ustaw("OIdent", p.OpIdent());
    Ustaw("OPanstwo", p.OpPanstwoKod());

    const TP1_Zlecenie& z = *FP1_Zlecenie;
    Ustaw("PNFZ", z.Ubezp());

    const TP1_Firma& f = *FP1_Firma;
    Ustaw("FPodmiot", f.Typ_swd() == "PL"   ? kPodmiotLeczniczy
                      : f.Typ_swd() == "PR" ? kPraktykaLekarskaSkierowania
                                            : std::string());
    Ustaw("FNazwa", f.Nazwa());
    Ustaw("FRegon", f.Regon14());
    Ustaw("FTelefon", f.Telefon());
    Ustaw("FNFZ", f.NFZOddzial());
    Ustaw("FNFZIdent", f.NFZIdent());
    Ustaw("FKraj", f.NazwaKraju());
    Ustaw("FKodPoczt", f.KodPoczt());
    Ustaw("FTeryt", f.Teryt());
    Ustaw("FMiejscowosc", f.Miejscowosc());
    Ustaw("FUlica", f.Ulica());
    Ustaw("FDom", f.Dom());
    Ustaw("FLokal", f.Lokal());

    const TP1_zaklad& u = *FP1_zaklad;
    Ustaw("ZNazwa", u.Nazwa());
    // This code comes from the firm's view, although it is shown among the unit's codes.
    Ustaw("ZKod_I", f.Id_podmiotu_ext());
    Ustaw("ZKod_V", u.Id_miejscepracy_V());
    Ustaw("ZKod_VII", u.Id_miejscepracy_VII());
    Ustaw("ZKod_VIII", u.Id_miejscepracy_VIII());
    Ustaw("ZTelefon", u.Telefon());

    const TP1_LekarzPiel& l = *FP1_LekarzPiel;
    Ustaw("RolaBiznesowa", l.Id_rolabiznesowa());
    Ustaw("LTytul", l.Tytul());
    Ustaw("LNazwisko", l.Nazwisko());
    Ustaw("LImiona", l.Imie());
    Ustaw("LNrPrawa", l.Id_uzytkownika_ext());
    Ustaw("LKodSpec", l.KodSpecjalnosci());
    Ustaw("LNazwaSpec", l.NazwaSpecjalnosci());

    Ustaw("SData", Data(z.Data()));
    Ustaw("STytul", z.Tytul());
    Ustaw("SRodzaj", z.RodzajOpis());
    Ustaw("SGdzie", z.VIII());
    Ustaw("SGdzieNazwa", z.VIII_nazwa());
    Ustaw("SRozpoznania", z.Rozpoznania());
    Ustaw("SOpisyRozpoznan", z.OpisyRozpoznan());
    Ustaw("SProc", z.Proc());
    Ustaw("SOpisProc", z.OpisProc());
    // Description "A" and purpose "B" give "A", a blank line and "B"; an urgent order adds another
    // blank line and its note.
    std::string opis = z.Opis() + "\n\n" + z.CelWykonano();
    if (z.ZlecPilne())
        opis += std::string("\n\n") + kPilneZlecenie;
    // The memo keeps its lines apart by LF, as the document's CR LF.
    Ustaw("SOpis", ReplaceAllText(opis, "\r\n", "\n"));
    Ustaw("WczesniejszeKomentarze", FKomentarze);
}

std::map<std::string, bool> TobjPobranieSkierowaniaZP1::StanyFormy()
{
    TQelClientDataSet& p = FdmPacjenci->Pacjenci;
    const bool jestPacjent = FPacjent > 0;
    // The type is taken from the view because the shown text is already a word such as "Pesel".
    const std::string typ = FP1_Pacjent ? FP1_Pacjent->TypIdent() : std::string();
    const std::string ident = Pokazane("PIdent");
    // Gives an empty text when no patient is bound or the dataset is closed, so the comparisons
    // below need no tests of their own.
    auto pole = [&](const char* n) { return jestPacjent && p.Active() ? p.FieldByName(n).AsString() : std::string(); };
    // This is stricter than ZgodnoscIdentyfikatora: both values must be present and equal. A
    // patient with a blank PESEL can be chosen for a referral with one, yet counts as not matching
    // here.
    const bool zgodnosc = (typ == "P" && !ident.empty() && ident == pole("PESEL")) ||
                          (typ == "2" && pole("TYPDOWODU") == "2" && !ident.empty() && ident == pole("DOWOD"));
    // FWyslano holds 1 after a sent refusal and 2 after a sent acceptance. Both flags fall back to
    // false once the decision is recorded, because PoDecyzji resets it to 0.
    return {
        {"ODCZYTANO", FOdczytano},
        {"SADANEPACJENTA", !Pokazane("PTypIdent").empty() && !ident.empty()},
        {"JESTPACJENT", jestPacjent},
        {"JESTBIEZACYPACJENT", objDaneWizyty && objDaneWizyty->Pacjent() > 0},
        {"ZGODNOSCDANYCHPACJENTA", zgodnosc},
        {"JESTUBEZPIECZYCIEL", jestPacjent && p.Active() && p.FieldByName("UBEZPIECZYCIEL").AsInteger() > 0},
        {"SADANEOPIEKUNA", !Pokazane("OTypIdent").empty() && !Pokazane("OIdent").empty()},
        {"JESTOPIEKUN", FOpiekun > 0},
        {"JESTLEKARZ", FLekarz > 0},
        {"JESTFIRMA", FFirma > 0},
        {"WYSLANOODMOWE", FWyslano == 1},
        {"WYSLANOPRZYJECIE", FWyslano == 2},
    };
}

// --- binding -------------------------------------------------------------------------

std::int64_t TobjPobranieSkierowaniaZP1::DopasujIdentyfikator(const std::string& typ, const std::string& ident,
                                                            std::int64_t biezacy)
{
    // Without an identifier there is nothing to search by, so the current key stays: -1 remains -1
    // and a patient picked by hand is kept.
    if (Trim(ident).empty())
        return biezacy;
    // With an identifier the register decides: the result replaces the current key even when it is
    // 0, meaning that nobody was found.
    if (typ == "P")
        return FdmPobranie->PacjentWgPesel(Trim(ident));
    if (typ == "2")
        return FdmPobranie->PacjentWgPaszportu(Trim(ident));
    return biezacy;
}

void TobjPobranieSkierowaniaZP1::DopasujPacjentaIOpiekuna()
{
    if (!FP1_Pacjent)
        return;
    // The present keys go in as the fallback, so callers that want a fresh match first set them to
    // -1.
    FPacjent = DopasujIdentyfikator(FP1_Pacjent->TypIdent(), FP1_Pacjent->Ident(), FPacjent);
    FOpiekun = DopasujIdentyfikator(FP1_Pacjent->OpTypIdent(), FP1_Pacjent->OpIdent(), FOpiekun);
}

// Loads both modules from the keys and fills the shown names. It also serves as the way back after
// a rejected choice, since it reloads whatever is bound.
void TobjPobranieSkierowaniaZP1::PokazPacjentaIOpiekuna()
{
    if (FPacjent > 0) {
        FdmPacjenci->SetKluczPacjenta(FPacjent);
        Ustaw("SPNazwImie", FdmPacjenci->Pacjenci.FieldByName("NazwImie").AsString());
        Ustaw("SPAdres", FdmPacjenci->Pacjenci.FieldByName("Adres").AsString());
        const std::int64_t ubezpieczyciel = FdmPacjenci->Pacjenci.FieldByName("UBEZPIECZYCIEL").AsInteger();
        // When the referral led to no guardian, the insured person recorded on the patient takes
        // the place. This has to happen before the guardian is shown below.
        if (FOpiekun <= 0 && ubezpieczyciel > 0)
            FOpiekun = ubezpieczyciel;
    } else {
        FdmPacjenci->PacjenciWyczysc();
        // -1 means that the referral had no usable identifier, 0 that the search found nobody.
        Ustaw("SPNazwImie", FPacjent < 0 ? kBrakIdentyfikatoraPacjenta : kNieOdnalezionoPacjenta);
        Ustaw("SPAdres", "");
    }
    if (FOpiekun > 0) {
        FdmOpiekun->SetKluczPacjenta(FOpiekun);
        Ustaw("SONazwImie", FdmOpiekun->Pacjenci.FieldByName("NazwImie").AsString());
        Ustaw("SOAdres", FdmOpiekun->Pacjenci.FieldByName("Adres").AsString());
    } else {
        FdmOpiekun->PacjenciWyczysc();
        // A referral need not name a guardian, so -1 shows nothing; the "not found" text is kept
        // for a search that failed.
        Ustaw("SONazwImie", FOpiekun < 0 ? std::string() : kNieOdnalezionoOpiekuna);
        Ustaw("SOAdres", "");
    }
}

void TobjPobranieSkierowaniaZP1::DopasujLekarza()
{
    if (!FP1_LekarzPiel)
        return;
    const std::string npwz = Trim(FP1_LekarzPiel->Id_uzytkownika_ext());
    // An empty number is not searched for, since it could match a person whose symbol is blank and
    // bind the wrong doctor.
    FLekarz = npwz.empty() ? 0 : FdmPobranie->OsobaWgNpwz(npwz);
}

void TobjPobranieSkierowaniaZP1::PokazLekarza()
{
    if (FLekarz > 0) {
        FdmOsoby->SetKluczOsoby(FLekarz);
        Ustaw("SLekarz", FdmOsoby->Osoby.FieldByName("NazwImie").AsString());
    } else {
        FdmOsoby->OsobyWyczysc();
        Ustaw("SLekarz", kNieOdnalezionoLekarza);
    }
}

void TobjPobranieSkierowaniaZP1::DopasujFirmeIJednostke()
{
    if (!FP1_Firma)
        return;
    FFirma = 0;
    // The 14-digit number is tried first; the 9-digit one is used when the first is missing or not
    // found.
    if (!Trim(FP1_Firma->Regon14()).empty())
        FFirma = FdmPobranie->FirmaWgRegon14(Trim(FP1_Firma->Regon14()));
    if (FFirma <= 0 && !Trim(FP1_Firma->Regon9()).empty())
        FFirma = FdmPobranie->FirmaWgRegon(Trim(FP1_Firma->Regon9()));
    // The unit is searched in the local unit register just when the referring firm is the firm of
    // the context. In other cases FZaklad keeps its value, which is -1 after WyczyscDane.
    if (FFirma > 0 && FFirma == kontekst_.firma && FP1_zaklad && !Trim(FP1_zaklad->Id_miejscepracy_VII()).empty())
        FZaklad = FdmPobranie->ZakladWgNrJednostki(Trim(FP1_zaklad->Id_miejscepracy_VII()));
}

void TobjPobranieSkierowaniaZP1::PokazFirmeIJednostke()
{
    if (FFirma > 0) {
        FdmFirmy->SetKluczFirmy(FFirma);
        Ustaw("SFirma", FdmFirmy->Firmy.FieldByName("NazwaIAdres").AsString());
    } else {
        FdmFirmy->FirmyWyczysc();
        Ustaw("SFirma", kNieOdnalezionoFirmy);
    }
    // An unknown unit shows a blank text, not a "not found" message, because for another firm no
    // search was made.
    Ustaw("sZaklad", FZaklad > 0 ? FdmPobranie->NazwaZakladu(FZaklad) : std::string());
}

// Each display step reads the keys set by the match before it, so the pairs must keep their order.
void TobjPobranieSkierowaniaZP1::Dopasuj()
{
    DopasujPacjentaIOpiekuna();
    PokazPacjentaIOpiekuna();
    DopasujLekarza();
    PokazLekarza();
    DopasujFirmeIJednostke();
    PokazFirmeIJednostke();
}

std::string TobjPobranieSkierowaniaZP1::SzukanyPacjent() const
{
    // Trimming removes the joining blank when a part is missing: surname "Nowak" without a first
    // name gives "Nowak".
    return FP1_Pacjent ? Trim(FP1_Pacjent->Nazwisko() + " " + FP1_Pacjent->Imie1()) : std::string();
}

std::string TobjPobranieSkierowaniaZP1::SzukanyOpiekun() const
{
    return FP1_Pacjent ? Trim(FP1_Pacjent->OpNazwisko() + " " + FP1_Pacjent->OpImie1()) : std::string();
}

namespace {

// The identifier columns of a patient row.
struct IdentyfikatoryPacjenta {
    std::string pesel, typ, dowod;
};

// Moves the given module to another patient as a side effect, so the callers have to restore it
// afterwards. The texts are returned as copies and stay valid when they do. A key without a row
// throws.
IdentyfikatoryPacjenta CzytajIdentyfikatory(TdmPacjenci& dm, std::int64_t klucz)
{
    dm.SetKluczPacjenta(klucz);
    TQelClientDataSet& p = dm.Pacjenci;
    if (!p.Active() || p.IsEmpty())
        throw Error(kNieOdnalezionoPacjenta);
    return {p.FieldByName("PESEL").AsString(), p.FieldByName("TYPDOWODU").AsString(), p.FieldByName("DOWOD").AsString()};
}

} // namespace

// Binds a patient chosen by hand, unless the identifier contradicts the referral's. An empty value
// on either side is accepted, which makes it possible to bind a patient registered without a
// PESEL.
bool TobjPobranieSkierowaniaZP1::WybierzPacjenta(std::int64_t klucz)
{
    if (klucz <= 0 || !FP1_Pacjent)
        return false;
    // The guardian's module is borrowed to read the candidate, so the patient shown now is not
    // disturbed if the choice is refused.
    const auto id = CzytajIdentyfikatory(*FdmOpiekun, klucz);
    FdmOpiekun->PacjenciWyczysc();
    const std::string blad = ZgodnoscIdentyfikatora(FP1_Pacjent->TypIdent(), FP1_Pacjent->Ident(), id.pesel, id.typ,
                                                    id.dowod);
    if (!blad.empty()) {
        // Brings the guardian back into the borrowed module before the error is shown.
        PokazPacjentaIOpiekuna();
        ErrorMessage(blad);
        return false;
    }
    FPacjent = klucz;
    // Reloads the guardian as well; when none is bound, the insured person of the newly chosen
    // patient may become the guardian.
    PokazPacjentaIOpiekuna();
    return true;
}

bool TobjPobranieSkierowaniaZP1::WybierzPacjentaZWizyty()
{
    // The tests run from left to right, so the visit object is not touched when it is null.
    return objDaneWizyty && objDaneWizyty->Pacjent() > 0 && WybierzPacjenta(objDaneWizyty->Pacjent());
}

bool TobjPobranieSkierowaniaZP1::WybierzOpiekuna(std::int64_t klucz)
{
    if (klucz <= 0 || !FP1_Pacjent)
        return false;
    // The candidate is read in the guardian's own module; both ways out call
    // PokazPacjentaIOpiekuna, which sets the module to the guardian then in force.
    const auto id = CzytajIdentyfikatory(*FdmOpiekun, klucz);
    const std::string blad = ZgodnoscIdentyfikatora(FP1_Pacjent->OpTypIdent(), FP1_Pacjent->OpIdent(), id.pesel,
                                                    id.typ, id.dowod);
    if (!blad.empty()) {
        PokazPacjentaIOpiekuna();
        ErrorMessage(blad);
        return false;
    }
    FOpiekun = klucz;
    PokazPacjentaIOpiekuna();
    return true;
}

void TobjPobranieSkierowaniaZP1::WyczyscPacjenta()
{
    // Drops a choice made by hand, but matches again at once. A referral whose identifier is in
    // the register therefore binds the same person again, and one without an identifier ends at
    // -1.
    FPacjent = -1;
    FOpiekun = -1;
    DopasujPacjentaIOpiekuna();
    PokazPacjentaIOpiekuna();
}

void TobjPobranieSkierowaniaZP1::PoPokazaniuPacjenta()
{
    // Only the guardian is forgotten, so that a change of the insured person in the patient's data
    // is picked up. The patient's key stays as the fallback of the match.
    FOpiekun = -1;
    DopasujPacjentaIOpiekuna();
    PokazPacjentaIOpiekuna();
}

// The register's checks and questions of a prepared record, before the
// write; a refusal drops the record.
template <class Modul, class Sprawdz, class Anuluj>
void SprawdzPrzedZapisem(Modul& dm, Sprawdz sprawdz, Anuluj anuluj)
{
    // Catches everything, including the silent abort of a question answered "no", so a prepared
    // record does not remain in the module.
    try {
        (dm.*sprawdz)();
    } catch (...) {
        (dm.*anuluj)();
        // Rethrows the same exception, so a silent abort keeps its type and can still be told from
        // an error.
        throw;
    }
}

// Prepares and checks the record without writing it. PacNowyWewnatrz writes it and PacNowyPo binds
// it, with FNowyKlucz carrying the key between them. The patient and order views must exist.
void TobjPobranieSkierowaniaZP1::PacNowyPrzed()
{
    if (!AskYesNo("Czy utworzyć dane pacjenta w systemie ?"))
        throw SilentAbort();
    const TP1_Pacjent& p = *FP1_Pacjent;
    // Key 0 starts a new record, which the following lines fill.
    FdmPacjenci->SetKluczPacjenta(0);
    TQelClientDataSet& ds = FdmPacjenci->Pacjenci;
    ds.FieldByName("NAZWISKO").SetAsString(p.Nazwisko());
    ds.FieldByName("IMIE").SetAsString(p.Imie1());
    ds.FieldByName("DRUGIEIMIE").SetAsString(p.Imie2());
    if (p.TypIdent() == "P") {
        ds.FieldByName("PESEL").SetAsString(p.Ident());
    } else if (p.TypIdent() == "2") {
        ds.FieldByName("TYPDOWODU").SetAsString("2");
        ds.FieldByName("DOWOD").SetAsString(p.Ident());
        ds.FieldByName("ADRPANSTWO").SetAsString(p.PanstwoKod());
    }
    // A PESEL encodes the birth date, so the date from the referral is copied just for patients
    // identified in another way.
    if (p.TypIdent() != "P" && p.DataUr() != 0)
        ds.FieldByName("DATAURODZENIA").SetAsDateTime(p.DataUr());
    ds.FieldByName("ADRKODPOCZTOWY").SetAsString(p.KodPoczt());
    ds.FieldByName("ADRKODTERYT").SetAsString(p.Teryt());
    ds.FieldByName("ADRMIEJSCOWOSC").SetAsString(p.Miejscowosc());
    ds.FieldByName("ADRULICA").SetAsString(p.Ulica());
    ds.FieldByName("ADRDOM").SetAsString(p.Dom());
    ds.FieldByName("ADRLOKAL").SetAsString(p.Lokal());
    // An empty payer code is not written, so it cannot replace a value the new record may already
    // have.
    if (!FP1_Zlecenie->Ubezp().empty())
        ds.FieldByName("KASACHORYCH").SetAsString(FP1_Zlecenie->Ubezp());
    // The key is kept now because the binding takes place after the write, in another method.
    FNowyKlucz = FdmPacjenci->KluczPacjenta();
    SprawdzPrzedZapisem(*FdmPacjenci, &TdmPacjenci::PacjenciPrzedZapisem, &TdmPacjenci::PacjenciAnuluj);
}

void TobjPobranieSkierowaniaZP1::PacNowyWewnatrz() { FdmPacjenci->PacjenciZapisz(); }

void TobjPobranieSkierowaniaZP1::PacNowyPo()
{
    // Bound here and not in the earlier steps, so a write that fails leaves the previous patient
    // in place.
    FPacjent = FNowyKlucz;
    PokazPacjentaIOpiekuna();
    InfoMessage("Dane pacjenta utworzono");
}

// Prepares two records: the new guardian in FdmOpiekun and the patient's link to that guardian in
// FdmPacjenci. It needs a bound patient, since PrzypiszOpiekuna opens the row of FPacjent.
void TobjPobranieSkierowaniaZP1::OpUtworzPrzed()
{
    if (!AskYesNo("Czy utworzyć dane opiekuna w systemie ?"))
        throw SilentAbort();
    const TP1_Pacjent& p = *FP1_Pacjent;
    FdmOpiekun->SetKluczPacjenta(0);
    TQelClientDataSet& ds = FdmOpiekun->Pacjenci;
    ds.FieldByName("NAZWISKO").SetAsString(p.OpNazwisko());
    ds.FieldByName("IMIE").SetAsString(p.OpImie1());
    ds.FieldByName("DRUGIEIMIE").SetAsString(p.OpImie2());
    if (p.OpTypIdent() == "P") {
        ds.FieldByName("PESEL").SetAsString(p.OpIdent());
        // A PESEL encodes the sex as well, so it can be derived from the number; for a passport
        // the field is left alone.
        ds.FieldByName("PLEC").SetAsString(PlecZPeselu(p.OpIdent()));
    } else if (p.OpTypIdent() == "2") {
        ds.FieldByName("TYPDOWODU").SetAsString("2");
        ds.FieldByName("DOWOD").SetAsString(p.OpIdent());
        ds.FieldByName("ADRPANSTWO").SetAsString(p.OpPanstwoKod());
    }
    FNowyKlucz = FdmOpiekun->KluczPacjenta();
    SprawdzPrzedZapisem(*FdmOpiekun, &TdmPacjenci::PacjenciPrzedZapisem, &TdmPacjenci::PacjenciAnuluj);
    // The link uses the key of a guardian not yet written, so this step has to be followed by
    // OpUtworzWewnatrz, which writes both.
    PrzypiszOpiekuna(FNowyKlucz);
}

void TobjPobranieSkierowaniaZP1::OpUtworzWewnatrz()
{
    // The guardian goes first because the patient's row refers to the guardian's key.
    FdmOpiekun->PacjenciZapisz();
    FdmPacjenci->PacjenciZapisz();
    FOpiekun = FNowyKlucz;
}

void TobjPobranieSkierowaniaZP1::OpUtworzPo()
{
    // An identifier on the referral now finds the new guardian; without one the key set during the
    // write is kept.
    DopasujPacjentaIOpiekuna();
    PokazPacjentaIOpiekuna();
    InfoMessage("Dane opiekuna utworzono i przypisano go do pacjenta");
}

// Puts the link into the patient's record and checks it, but does not write it. The caller's
// "Wewnatrz" step does that, so the question and the checks stay out of the write.
void TobjPobranieSkierowaniaZP1::PrzypiszOpiekuna(std::int64_t opiekun)
{
    FdmPacjenci->SetKluczPacjenta(FPacjent);
    TQelClientDataSet& ds = FdmPacjenci->Pacjenci;
    ds.Edit();
    ds.FieldByName("UBEZPIECZENIE").SetAsString("B");
    ds.FieldByName("UBEZPIECZYCIEL").SetAsInteger(opiekun);
    SprawdzPrzedZapisem(*FdmPacjenci, &TdmPacjenci::PacjenciPrzedZapisem, &TdmPacjenci::PacjenciAnuluj);
}

void TobjPobranieSkierowaniaZP1::OpPodlaczPrzed()
{
    if (!AskYesNo("Czy przypisać opiekuna do pacjenta ?"))
        throw SilentAbort();
    // FOpiekun has to hold a guardian's key here, as it is written into the patient's record as it
    // stands.
    PrzypiszOpiekuna(FOpiekun);
}

void TobjPobranieSkierowaniaZP1::OpPodlaczWewnatrz() { FdmPacjenci->PacjenciZapisz(); }

void TobjPobranieSkierowaniaZP1::OpPodlaczPo()
{
    // The patient's row was changed, so both are matched and loaded again to show the stored
    // state.
    DopasujPacjentaIOpiekuna();
    PokazPacjentaIOpiekuna();
    InfoMessage("Opiekuna przypisano do pacjenta");
}

// Binds a person chosen by hand as the referring doctor. A matching licence number is accepted at
// once, a different one is refused, and a blank one can be filled from the referral after a
// question.
bool TobjPobranieSkierowaniaZP1::WybierzLekarza(std::int64_t klucz)
{
    if (klucz <= 0 || !FP1_LekarzPiel)
        return false;
    const std::string npwz = Trim(FP1_LekarzPiel->Id_uzytkownika_ext());
    FdmOsoby->SetKluczOsoby(klucz);
    TQelClientDataSet& o = FdmOsoby->Osoby;
    const std::string symbol = Trim(o.FieldByName("SYMBOL").AsString());
    // Symbol "111" against "222" on the referral is refused; a blank symbol passes on to the
    // question below.
    if (!symbol.empty() && symbol != npwz) {
        // The module was moved to the candidate, so the doctor bound before is loaded again.
        PokazLekarza();
        ErrorMessage(kNiezgodnoscNpwz);
        return false;
    }
    if (symbol.empty()) {
        if (!AskYesNoLines({o.FieldByName("NazwImie").AsString(), "nie ma podanego numeru NPWZ",
                            "Czy przypisać mu/jej numer NPWZ ze skierowania ?"})) {
            PokazLekarza();
            return false;
        }
        // The licence number and the group in one write of their own.
        o.Edit();
        o.FieldByName("GRUPA").SetAsString("L");
        o.FieldByName("SYMBOL").SetAsString(npwz);
        // The checks may ask questions or refuse, so they run before the transaction starts.
        SprawdzPrzedZapisem(*FdmOsoby, &TdmOsoby::OsobyPrzedZapisem, &TdmOsoby::OsobyAnuluj);
        system_.RunTransaction([&] { FdmOsoby->OsobyZapisz(); });
    }
    // Reached when the number matched or was written, so a failed write leaves the earlier
    // binding.
    FLekarz = klucz;
    PokazLekarza();
    InfoMessage("Pobrano dane lekarza");
    return true;
}

// Prepares the doctor's record from the referral. LekUtworzWewnatrz writes it and LekUtworzPo
// binds it through FNowyKlucz.
void TobjPobranieSkierowaniaZP1::LekUtworzPrzed()
{
    if (!AskYesNo("Czy utworzyć dane lekarza na podstawie skierowania ?"))
        throw SilentAbort();
    const TP1_LekarzPiel& l = *FP1_LekarzPiel;
    FdmOsoby->SetKluczOsoby(0);
    TQelClientDataSet& o = FdmOsoby->Osoby;
    o.FieldByName("NAZWISKO").SetAsString(l.Nazwisko());
    o.FieldByName("IMIE").SetAsString(l.Imie());
    o.FieldByName("GRUPA").SetAsString("L");
    o.FieldByName("SYMBOL").SetAsString(l.Id_uzytkownika_ext());
    // A copy is needed because CutToken shortens its argument. A code "12_34" gives "12" in SPEC1
    // and "34" in SPEC2.
    std::string spec = l.KodSpecjalnosci();
    const std::string spec1 = CutToken(spec, "_");
    o.FieldByName("SPEC1").SetAsString(spec1);
    o.FieldByName("SPEC2").SetAsString(CutToken(spec, "_"));
    FNowyKlucz = o.FieldByName("KLUCZ").AsInteger();
    // The referral gives no sex of the practitioner: the person is taken in
    // as an import from P1's document.
    ImportOsoby(true);
    // After a refusal LekUtworzWewnatrz is not expected to run, so the import mark has to be
    // removed here. On success it stays on for the write.
    try {
        SprawdzPrzedZapisem(*FdmOsoby, &TdmOsoby::OsobyPrzedZapisem, &TdmOsoby::OsobyAnuluj);
    } catch (...) {
        ImportOsoby(false);
        throw;
    }
}

void TobjPobranieSkierowaniaZP1::LekUtworzWewnatrz()
{
    // Takes the import mark off when the method ends, also when the write throws. Left on, it
    // would apply to the next person handled by the same module.
    struct Koniec {
        TobjPobranieSkierowaniaZP1& o;
        ~Koniec() { o.ImportOsoby(false); }
    } koniec{*this};
    FdmOsoby->OsobyZapisz();
}

void TobjPobranieSkierowaniaZP1::ImportOsoby(bool import)
{
    FdmOsoby->Osoby.QelDataSetCustomState().WriteAsBoolean("STAN", "IMPORT", import);
}

void TobjPobranieSkierowaniaZP1::LekUtworzPo()
{
    // Bound after the write, so FLekarz does not point to a doctor who was not stored.
    FLekarz = FNowyKlucz;
    PokazLekarza();
    InfoMessage("Utworzono dane lekarza");
}

// Adds the referral's unit to the firm in FFirma, so the callers set that key first. It writes at
// once and is therefore called from within their own write step.
void TobjPobranieSkierowaniaZP1::DodajJednostkeFirmy(bool sprawdzIstniejaca)
{
    const std::string nazwa = Pokazane("ZNazwa");
    const std::string vii = Pokazane("ZKod_VII");
    // A unit without a name or a code VII is skipped without a message; the firm itself is still
    // stored.
    if (Trim(nazwa).empty() || Trim(vii).empty())
        return;
    FdmFirmy->JednostkiFirmOtworz(FFirma);
    TQelClientDataSet& j = FdmFirmy->JednostkiFirm;
    // An existing firm may already have the unit, and a second row with the same code VII is
    // avoided. For a firm just created the caller passes false, as it has no units to search.
    if (sprawdzIstniejaca)
        for (j.First(); !j.Eof(); j.Next())
            if (Trim(j.FieldByName("KOD_VII").AsString()) == Trim(vii))
                return;
    j.Append();
    j.FieldByName("FIRMA").SetAsInteger(FFirma);
    // Keeps at most the first 40 bytes of the name; a shorter one goes in whole.
    j.FieldByName("NAZWA").SetAsString(nazwa.substr(0, 40));
    j.FieldByName("KOD_VII").SetAsString(Trim(vii));
    j.FieldByName("KOD_VIII").SetAsString("0000");
    FdmFirmy->JednostkiFirmZapisz();
}

// Binds a firm chosen by hand. Numbers that match are enough, a filled number that differs is
// refused, and missing ones can be completed from the referral after a question.
bool TobjPobranieSkierowaniaZP1::WybierzFirme(std::int64_t klucz)
{
    if (klucz <= 0 || !FP1_Firma)
        return false;
    const std::string regon9 = Trim(FP1_Firma->Regon9());
    const std::string regon14 = Trim(FP1_Firma->Regon14());
    FdmFirmy->SetKluczFirmy(klucz);
    TQelClientDataSet& f = FdmFirmy->Firmy;
    const std::string r9 = Trim(f.FieldByName("REGON").AsString());
    const std::string r14 = Trim(f.FieldByName("REGON14").AsString());
    // Blank numbers do not count as a difference. A firm with an equal REGON and no REGON14 passes
    // and goes on to the question.
    if ((!r9.empty() && r9 != regon9) || (!r14.empty() && r14 != regon14)) {
        PokazFirmeIJednostke();
        ErrorMessage(kNiezgodnoscRegon);
        return false;
    }
    // With both numbers present and equal nothing is written, and no unit row is added either.
    if (!r9.empty() && !r14.empty()) {
        FFirma = klucz;
        PokazFirmeIJednostke();
    } else {
        if (!AskYesNoLines({f.FieldByName("NazwaIAdres").AsString(), "nie ma podanego numeru REGON",
                            "Czy przypisać numer REGON ze skierowania ?"})) {
            PokazFirmeIJednostke();
            return false;
        }
        // The numbers and the unit row in one write.
        f.Edit();
        f.FieldByName("REGON").SetAsString(regon9);
        f.FieldByName("REGON14").SetAsString(regon14);
        // Checked before the transaction, so a refusal or a question does not occur inside it.
        SprawdzPrzedZapisem(*FdmFirmy, &TdmFirmy::FirmyPrzedZapisem, &TdmFirmy::FirmyAnuluj);
        // FFirma is set inside the transaction because DodajJednostkeFirmy reads the firm's key
        // from it. The last lambda takes the binding back to -1, so that a firm whose numbers were
        // not stored does not stay bound.
        system_.RunTransaction([&] {
            FdmFirmy->FirmyZapisz();
            FFirma = klucz;
            DodajJednostkeFirmy(true);
        }, {}, [&] { FFirma = -1; });
        PokazFirmeIJednostke();
    }
    InfoMessage("Pobrano dane firmy");
    return true;
}

// Prepares the firm's record; FrmUtworzWewnatrz writes it together with the unit, and FrmUtworzPo
// binds it. The address is taken from the shown texts, so Pokaz must have run.
void TobjPobranieSkierowaniaZP1::FrmUtworzPrzed()
{
    if (!AskYesNo("Czy utworzyć dane firmy na podstawie skierowania ?"))
        throw SilentAbort();
    const TP1_Firma& p = *FP1_Firma;
    FdmFirmy->SetKluczFirmy(0);
    TQelClientDataSet& f = FdmFirmy->Firmy;
    f.FieldByName("NAZWA").SetAsString(p.Nazwa());
    f.FieldByName("NAZWA1").SetAsString(p.Nazwa());
    f.FieldByName("REGON").SetAsString(p.Regon9());
    f.FieldByName("REGON14").SetAsString(p.Regon14());
    f.FieldByName("TYP_SWD").SetAsString(p.Typ_swd());
    f.FieldByName("KSIEGA_REJESTROWA").SetAsString(p.Id_podmiotu_ext());
    f.FieldByName("ADRKRAJ").SetAsString(Pokazane("FKraj"));
    f.FieldByName("ADRKODPOCZTOWY").SetAsString(Pokazane("FKodPoczt"));
    f.FieldByName("ADRKODTERYT").SetAsString(Pokazane("FTeryt"));
    f.FieldByName("ADRMIEJSCOWOSC").SetAsString(Pokazane("FMiejscowosc"));
    f.FieldByName("ADRULICA").SetAsString(Pokazane("FUlica"));
    f.FieldByName("ADRDOM").SetAsString(Pokazane("FDom"));
    f.FieldByName("ADRLOKAL").SetAsString(Pokazane("FLokal"));
    f.FieldByName("ADRTELEFON").SetAsString(Pokazane("FTelefon"));
    // Kept for the write step, which needs the key for the unit row, and for the binding
    // afterwards.
    FNowyKlucz = f.FieldByName("KLUCZ").AsInteger();
    SprawdzPrzedZapisem(*FdmFirmy, &TdmFirmy::FirmyPrzedZapisem, &TdmFirmy::FirmyAnuluj);
}

void TobjPobranieSkierowaniaZP1::FrmUtworzWewnatrz()
{
    // The firm goes first, because the unit row refers to its key.
    FdmFirmy->FirmyZapisz();
    // FFirma is lent to DodajJednostkeFirmy and put back on both ways out. A failed write thus
    // leaves the old binding, and the new one is made in FrmUtworzPo.
    const std::int64_t poprzednia = FFirma;
    FFirma = FNowyKlucz;
    try {
        DodajJednostkeFirmy(false);
    } catch (...) {
        FFirma = poprzednia;
        throw;
    }
    FFirma = poprzednia;
}

void TobjPobranieSkierowaniaZP1::FrmUtworzPo()
{
    FFirma = FNowyKlucz;
    PokazFirmeIJednostke();
    InfoMessage("Utworzono dane firmy");
}

// --- decisions ---------------------------------------------------------------------

void TobjPobranieSkierowaniaZP1::SprawdzPacjentaDecyzji(bool przyjecie)
{
    // A bound patient is required for a refusal too, since the stay and the order are recorded in
    // both cases.
    if (FPacjent <= 0)
        throw Error(kPacjentNieZdefiniowany);
    // For an acceptance, a missing doctor or firm is just a question. The order can do without
    // their keys, as it also stores the doctor's name and number from the referral.
    if (przyjecie && (FLekarz <= 0 || FFirma <= 0) &&
        !AskYesNoLines({"Lekarza i/lub firmy kierującej nie zarejestrowano w systemie", "Czy kontynuować rejestrację ?"}))
        throw SilentAbort();
    // The visit object may hold one patient at a time. A different one is cleared through the
    // callback if the user agrees; without the callback or the consent the decision stops.
    if (objDaneWizyty && objDaneWizyty->Pacjent() > 0 && objDaneWizyty->Pacjent() != FPacjent) {
        if (OnNotModalCancel &&
            AskYesNoLines({kInnyBiezacyPacjent, "Czy usunąć dane o bieżącym pacjencie ?"})) {
            OnNotModalCancel();
            return;
        }
        throw Error(kInnyBiezacyPacjent);
    }
}

std::string TobjPobranieSkierowaniaZP1::TrescKomentarza(const std::string& naglowek) const
{
    // Uses FKomentarz, so PrzedDecyzja stores the comment before it builds the text for P1.
    return naglowek + "\n\r" + FKomentarz;
}

// Checks, asks and sends the decision to P1. True means that ZarejestrujDecyzje may follow, either
// after a successful send or on a repeat. False means that no referral is loaded or that the send
// failed, with the errors shown. A "no" from the user ends in SilentAbort.
bool TobjPobranieSkierowaniaZP1::PrzedDecyzja(bool przyjecie, const std::string& jednostka, bool refundacja,
                                             const std::vector<std::string>& komentarz)
{
    if (!FOdczytano)
        return false;
    // A decision already sent can be repeated but not reversed: after an acceptance FWyslano is 2,
    // and a refusal expects 1, so it throws.
    if (FWyslano != 0 && FWyslano != (przyjecie ? 2 : 1))
        throw Error(kBladSystemu);
    SprawdzPacjentaDecyzji(przyjecie);
    // On a repeat P1 already has the decision and the local record is still to be made, so the
    // questions about sending and the send itself are skipped.
    const bool ponowienie = FWyslano != 0;
    std::string symbol;
    if (przyjecie && !ponowienie) {
        if (Trim(jednostka).empty())
            throw Error(kBrakJednostkiRealizujacej);
        // From "A|002|15|4900" the three cuts drop "A", "002" and "15", and the fourth gives the
        // symbol "4900". It is compared with the specialty on the referral when both are filled.
        std::string reszta = jednostka;
        CutToken(reszta, "|");
        CutToken(reszta, "|");
        CutToken(reszta, "|");
        symbol = Trim(CutToken(reszta, "|"));
        const std::string viii = Trim(FP1_Zlecenie->VIII());
        if (!symbol.empty() && !viii.empty() && symbol != viii &&
            !AskYesNoLines({"Specjalność jednostki realizującej (kod VIII MZ) : " + symbol,
                            "jest różna od specjalności ze skierowania : " + viii, "Czy kontynuować pracę ?"}))
            throw SilentAbort();
    }
    if (!ponowienie) {
        if (!AskYesNo(przyjecie ? kCzyWyslacPrzyjecie : kCzyWyslacOdmowe))
            throw SilentAbort();
        const std::string krotki = JoinStrings(komentarz, " ");
        // A comment of up to 5 bytes, joined from its lines, needs a confirmation: "brak" has 4
        // and asks, "powód: x" does not.
        if (krotki.size() <= 5 &&
            !AskYesNoLines({przyjecie ? "Brak/krótki komentarz" : "Brak/krótki komentarz do odmowy",
                            "Czy tak ma zostać ?"}))
            throw SilentAbort();
    }
    // The payer's question comes before the write.
    FPlatnikTyp = "P";
    FPlatnikOddzial.clear();
    // The payer on the referral comes first. Without one, the branch of the referring firm is used
    // if the firm has both branch and code and the user agrees; otherwise the type stays "P" with
    // no branch. This is worked out again on a repeat too.
    if (!Trim(FP1_Zlecenie->Ubezp()).empty()) {
        FPlatnikTyp = "N";
        FPlatnikOddzial = Trim(FP1_Zlecenie->Ubezp());
    } else if (!Trim(FP1_Firma->NFZOddzial()).empty() && !Trim(FP1_Firma->NFZIdent()).empty() &&
               AskYesNoLines({"Brak w skierowaniu danych o płatniku pacjenta",
                              "ale są dane o oddziale i kodzie NFZ kierującego",
                              "Czy zarejestrować skierowanie jako refundowane ?"})) {
        FPlatnikTyp = "N";
        FPlatnikOddzial = Trim(FP1_Firma->NFZOddzial());
    }
    // The comment, unit and sending time of the first send stay as they are, so the local record
    // agrees with what P1 received.
    if (ponowienie)
        return true;
    // Stored before the send because TrescKomentarza reads FKomentarz. The separate lines are kept
    // for the history row.
    FKomentarzLinie = komentarz;
    FKomentarz = JoinMessageLines(komentarz);
    TdmE_skierowania& e = Wymiana();
    const bool wyslano = przyjecie ? e.PrzyjecieDoRealizacji(FKluczSkierowania,
                                                             TrescKomentarza("PRZYJĘTO DO REALIZACJI"), refundacja,
                                                             jednostka)
                                   : e.OdmowaPrzyjeciaDoRealizacji(FKluczSkierowania,
                                                                   TrescKomentarza("ODMOWA PRZYJĘCIA"));
    // FWyslano is still 0 here, so after a failed send the user can try again or choose the other
    // decision.
    if (e.Blad() || !wyslano) {
        std::vector<std::string> l{kBledyWysylaniaDoP1};
        l.insert(l.end(), e.BledySkierowania().begin(), e.BledySkierowania().end());
        // If the exchange gave no list of errors, its last error is shown, so the message has a
        // cause where one is known.
        if (e.BledySkierowania().empty() && !e.OstatniBlad().empty())
            l.push_back(e.OstatniBlad());
        ErrorMessage(JoinMessageLines(l));
        return false;
    }
    // Replaces the messages of the download with those of the decision; the history row stores
    // these.
    FWeryfikacja = e.BledySkierowania();
    FPrzyjecie = przyjecie;
    FJednostka = jednostka;
    // Set after P1 has taken the decision. From now on a failure to record it locally leads to a
    // repeat and not to a second send.
    FWyslano = przyjecie ? 2 : 1;
    FCzasWyslania = Teraz();
    return true;
}

void TobjPobranieSkierowaniaZP1::ZarejestrujDecyzje()
{
    // P1 already holds the decision at this point, so a failure here is a missing local record and
    // not a failed decision. The stay, the order and the history row are written in this order, as
    // each refers to the one before.
    try {
        // Whatever an earlier failed attempt left in the modules goes.
        FdmZlecenia->ZleceniaWyczysc();
        FdmZlecenia->Skierowania_P1Wyczysc();
        FdmPobyty->PobytyWyczysc();
        // Read once, so that the stay, the order and the history row carry the same time.
        const TDateTime teraz = Teraz();
        int rok = 0, miesiac = 0, dzien = 0;
        DecodeDate(teraz, rok, miesiac, dzien);
        // The stay.
        FdmPobyty->SetKluczPobytu(0);
        TQelClientDataSet& pb = FdmPobyty->Pobyty;
        // The key is available before the write and is needed below to link the order to the stay.
        const std::int64_t pobyt = pb.FieldByName("KLUCZ").AsInteger();
        pb.FieldByName("PACJENT").SetAsInteger(FPacjent);
        pb.FieldByName("RODZAJ").SetAsString("P");
        pb.FieldByName("ZGL_DATA").SetAsDateTime(teraz);
        FdmPobyty->PobytyZapisz();

        // The order.
        const TP1_Zlecenie& z = *FP1_Zlecenie;
        const TP1_LekarzPiel& l = *FP1_LekarzPiel;
        FdmZlecenia->ZleceniaAppend();
        TQelClientDataSet& zl = FdmZlecenia->Zlecenia;
        auto s = [&](const char* n, const std::string& v) { zl.FieldByName(n).SetAsString(v); };
        auto i = [&](const char* n, std::int64_t v) { zl.FieldByName(n).SetAsInteger(v); };
        i("PACJENT", FPacjent);
        i("POBYT", pobyt);
        if (kontekst_.p1.OrgUnitKey > 0)
            i("ZAKLAD", kontekst_.p1.OrgUnitKey);
        if (objDaneWizyty && objDaneWizyty->Wizyta() > 0)
            i("WIZYTA", objDaneWizyty->Wizyta());
        if (z.Data() != 0)
            zl.FieldByName("SKR_DATA").SetAsDateTime(z.Data());
        zl.FieldByName("DATA").SetAsDateTime(teraz);
        i("ROK", rok);
        i("MIESIAC", miesiac);
        s("RODZAJ", "K");
        s("TYP", "T");
        s("PODSTAWA", "S");
        s("PRZYPADEK", "1");
        // The main diagnosis comes first, then the first accompanying one; if both are blank the
        // field is not set.
        if (!Trim(z.Zas1()).empty())
            s("CHOROBA", Trim(z.Zas1()));
        else if (!Trim(z.Wsp(1)).empty())
            s("CHOROBA", Trim(z.Wsp(1)));
        // The kind decides whether the referral counts as registered. SkierowanieZarejestrowane
        // finds "P1_RL" but not "P1_OD", so an accepted referral is refused at the next download
        // while a refused one can be fetched again. An accepted order has no execution date yet; a
        // refusal is complete at once.
        if (FPrzyjecie) {
            s("P1_RODZAJ", "P1_RL");
            s("P1_STATUS", "U_REALIZATORA");
            s("STAN", "O");
            zl.FieldByName("WYK_DATA").SetValue(Variant());
        } else {
            s("P1_RODZAJ", "P1_OD");
            s("P1_STATUS", "WYSTAWIONE");
            s("STAN", "R");
            zl.FieldByName("WYK_DATA").SetAsDateTime(teraz);
        }
        s("P1_KLUCZ", FKluczSkierowania);
        s("DOK_UBEZP_TYP_INSTYTUCJI", FPlatnikTyp);
        if (!FPlatnikOddzial.empty())
            s("DOK_UBEZP_ODDZIAL_NFZ", FPlatnikOddzial);
        // The register key is written just when a doctor is bound. The name and number below come
        // from the referral in either case, so the order names the doctor without a register
        // entry.
        if (FLekarz > 0)
            i("SKR_OSOBA", FLekarz);
        s("SKR_LEK_NI", Trim(l.Nazwisko() + " " + l.Imie()));
        s("SKR_LEK_NR", l.Id_uzytkownika_ext());
        s("SKR_LEK_TP", l.Id_rolabiznesowa() == kRolaLekarz ? "11" : "18");
        s("SKR_KONTRAKT", FP1_Firma->NFZIdent());
        if (FFirma > 0)
            i("SKR_FIRMA", FFirma);
        if (FZaklad > 0)
            i("SKR_ZAKLAD", FZaklad);
        if (!Pokazane("ZKod_VII").empty())
            s("SKR_JEDN", Pokazane("ZKod_VII"));
        if (!Pokazane("ZKod_VIII").empty())
            s("SKR_JEDN_VIII", Pokazane("ZKod_VIII"));
        // Root "1.2.3" is stored as "1.2.3.4.1". An empty root stays empty, as the suffix alone
        // would not identify anything. DaneDoWydruku builds the same value.
        s("SKR_ROOT", z.NrSkierowaniaRoot().empty() ? std::string() : z.NrSkierowaniaRoot() + ".4.1");
        s("SKR_EXTENSION", z.NrSkierowania());
        {
            // The third part is the unit's key: "A|002|15|4900" gives 15. An empty value, as a
            // refusal may have, gives 0.
            std::string reszta = FJednostka;
            CutToken(reszta, "|");
            CutToken(reszta, "|");
            i("P1_DO_ZAKLADU", StrToIntDef(Trim(CutToken(reszta, "|")), 0));
        }
        const std::int64_t zlecenie = zl.FieldByName("KLUCZ").AsInteger();
        FdmZlecenia->ZleceniaZapisz();

        // The P1 history row.
        FdmZlecenia->SetKluczZlecenia(zlecenie);
        FdmZlecenia->Skierowania_P1Append();
        TQelClientDataSet& h = FdmZlecenia->Skierowania_P1;
        h.FieldByName("DATA").SetAsDateTime(teraz);
        h.FieldByName("NAZWIMIE_WYSTAWCY").SetAsString(kontekst_.nazwaUzytkownika);
        h.FieldByName("OPERACJA").SetAsString(FPrzyjecie ? "POB" : "ODM");
        h.FieldByName("STATUS").SetAsString(FPrzyjecie ? "U_REALIZATORA" : "WYSTAWIONE");
        h.FieldByName("DOKUMENT").SetAsString(FDokument);
        h.FieldByName("WERYFIKACJA").SetAsString(Linie(FWeryfikacja));
        // The empty entries set the heading apart from the comment lines with a blank line on
        // either side.
        std::vector<std::string> opis{"", FPrzyjecie ? "Przyjęto do realizacji" : "Odmowa realizacji", ""};
        opis.insert(opis.end(), FKomentarzLinie.begin(), FKomentarzLinie.end());
        const std::string komentarze =
            KomentarzeRealizacji(teraz, kontekst_.p1.UserGroup, FdmPobranie->SymbolOsoby(kontekst_.p1.UserKey), opis,
                                 FKomentarze);
        h.FieldByName("KOMENTARZE").SetAsString(komentarze);
        FdmZlecenia->Skierowania_P1Zapisz();
        // Set after the last write, so a key in FKluczZlecenia means that the order and its
        // history row were both written. PoDecyzji passes it on.
        FKluczZlecenia = zlecenie;
    } catch (const SilentAbort&) {
        // A break chosen by the user goes on unchanged. This handler has to stand before the
        // general one, which would turn a silent abort into a logged error if that type derives
        // from std::exception.
        throw;
    } catch (const std::exception& e) {
        // The text joins the cause with the referral's key and the time of sending, so the user
        // and the log show that P1 has the decision and the system does not. FWyslano is left set,
        // so the next attempt only records.
        FKluczZlecenia = 0;
        const std::string tekst = std::string(e.what()) + "\n\rSkierowanie " + FKluczSkierowania + ": " +
                                  (FPrzyjecie ? "przyjęcie do realizacji" : "odmowa przyjęcia") +
                                  " wysłane do P1 " + FormatDateTime("yyyy-mm-dd hh:nn:ss", FCzasWyslania) +
                                  ", niezapisane w systemie";
        Log(tekst);
        throw Error(tekst);
    }
}

void TobjPobranieSkierowaniaZP1::PoDecyzji()
{
    // Recorded: no second decision on this download.
    FWyslano = 0;
    // Both resets come before the patient is handed over, so an error below does not open the
    // recorded decision again.
    FOdczytano = false;
    // A refusal ends here, as there is no patient to admit.
    if (!FPrzyjecie || !objDaneWizyty)
        return;
    const std::string rodzaj = objDaneWizyty->TypInstalacji;
    auto* przychodnia = dynamic_cast<TobjPrzychodni*>(objDaneWizyty);
    // The type of installation alone is not enough: the visit object must also be of the matching
    // class. The casts give null for another class, and such a case ends in one of the errors
    // below.
    if (rodzaj == "A" && przychodnia)
        przychodnia->PacjentDozodoru(FPacjent, 0, 0, FKluczZlecenia, 0, false);
    else if (rodzaj == "R" && przychodnia)
        przychodnia->PacjentRejestracji(FPacjent, 0, true, false, FKluczZlecenia);
    else if (auto* izba = dynamic_cast<TobjSzpitala*>(objDaneWizyty); rodzaj == "I" && izba)
        izba->PacjentIzbyPrzyjec(FPacjent, FKluczZlecenia);
    else if (rodzaj == "I")
        // The office's session object is no hospital visit object.
        FunkcjaNiedostepna("Przyjęcie pacjenta do izby przyjęć");
    else
        throw Error(kBladSystemu);
}

// --- printout -------------------------------------------------------------------------

void TobjPobranieSkierowaniaZP1::DaneDoWydruku(TdmZlecenia& zlecenia)
{
    // Fills the dataset of the printout with one row from the shown texts. It can run without a
    // loaded referral; the fields are then blank.
    TQelClientDataSet& d = zlecenia.DaneSkierowania;
    if (!d.Active())
        d.Open();
    // Rows from an earlier printout are removed, so that the new row is the only one.
    while (!d.IsEmpty()) {
        d.First();
        d.Delete();
    }
    d.Append();
    // The names serve both as columns and as keys of the shown texts, so a new field needs the
    // same name in Pokaz and in the dataset.
    for (const char* n :
         {"FPodmiot", "FNazwa", "FTelefon", "FMiejscowosc", "FKodPoczt", "FUlica", "FDom", "FLokal", "FNFZIdent",
          "ZNazwa", "ZKod_I", "ZKod_V", "ZKod_VII", "ZKod_VIII", "ZTelefon", "RolaBiznesowa", "LTytul", "LNazwisko",
          "LImiona", "LNrPrawa", "LKodSpec", "LNazwaSpec", "SData", "STytul", "SRodzaj", "SGdzie", "SGdzieNazwa",
          "SRozpoznania", "SOpisyRozpoznan", "SProc", "SOpisProc", "SOpis", "WczesniejszeKomentarze", "PNazwisko",
          "PImie1", "PImie2", "PIdent", "PPLec", "PDataUrodzenia", "PMiejscowosc", "PUlica", "PDom", "PLokal",
          "PKodPoczt"})
        d.FieldByName(n).SetAsString(Pokazane(n));
    const std::string nfz = Pokazane("PNFZ");
    // The branch code is replaced by its entry under "KasyChorych". The code itself is the
    // default, so an unknown branch, or a context without parameters, prints the code.
    d.FieldByName("PNFZ").SetAsString(kontekst_.Params && !nfz.empty()
                                          ? kontekst_.Params->ReadAsString("KasyChorych", nfz, nfz)
                                          : nfz);
    const std::string typ = FP1_Pacjent ? FP1_Pacjent->TypIdent() : std::string();
    // The printout uses its own capital forms, so the type is read from the view again. An unknown
    // type prints the shown text in capitals.
    d.FieldByName("PTypIdent").SetAsString(typ == "P"   ? "PESEL"
                                           : typ == "2" ? "PASZPORT"
                                                        : UpperCase(Pokazane("PTypIdent")));
    const std::string root = FP1_Zlecenie ? FP1_Zlecenie->NrSkierowaniaRoot() : std::string();
    d.FieldByName("skr_root").SetAsString(root.empty() ? root : root + ".4.1");
    d.FieldByName("skr_extension").SetAsString(FP1_Zlecenie ? FP1_Zlecenie->NrSkierowania() : std::string());
    d.Post();
}

} // namespace qel
