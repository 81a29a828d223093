/*
 * Answers the invoice form's questions from constant tables and from values passed in, and keeps
 * no changing state. The action table drives the first half: a row's state lists are parsed,
 * tested against the current flags, and the names of the rows that pass come back in table order.
 * Flags about the current line, contractor and VAT entry are computed from a snapshot; the caller
 * has to join them with others the lists use, such as EDIT and JESTDOKUMENT. The remaining
 * functions choose a document, a register or its view, and one fills the datasets of a new
 * invoice.
 */
#include "SzablonFakturZakupow.h"

#include "OpisyDefinicji.h"
#include "PlanKont.h"
#include "QelText.h"
#include "QelFieldValues.h"
#include "dDokumentyKsiegowe.h"

#include <algorithm>

namespace qel {

namespace {

// The lists several actions share.
#define WYBOR "JESTDEFINICJA !EDIT !SEEKING !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE"
#define NOWY "JESTDEFINICJA !BLOKADAREJESTRU !EDIT !SEEKING !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE"
// Demands JESTPOZYCJA while KORYGOWANIE demands its absence, so actions on these two lists can
// never be active together.
#define DEKRETACJA "JESTDOKUMENT !TYLKODOODCZYTU JESTPOZYCJA !EDIT !PRZETWARZANIE"
#define KORYGOWANIE                                                                                                   \
    "JESTDOKUMENT KOREKTA JESTKORYGOWANYDOK !TYLKODOODCZYTU !JESTKOREKTAZWYKLA !JESTPOZYCJA JESTKONTRAHENT !EDIT "    \
    "!DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE"
// EDYCJA plus JESTTYPKONTRAHENTA, written out in full, so a change to one list does not reach the
// other. Neither contains !EDIT, which keeps these actions available while the header is being
// edited.
#define KONTRAHENT                                                                                                    \
    "JESTDOKUMENT !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !EDYCJAPOZYCJI !EDYCJAZEWNETRZNA !JESTXML "    \
    "!DRUKOWANIEPARAGONU JESTTYPKONTRAHENTA !KOPIOWANIE !PRZETWARZANIE"
#define DANEKONTRAHENTA "JESTDOKUMENT JESTKONTRAHENT !EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE"
// Also used with a suffix, as in WZ " JESTSPECYFIKACJA", which works because the compiler joins
// adjacent string literals; a named constant would not do. The suffix must open with a blank, or
// the last two names would run together as JESTFIRMAJESTSPECYFIKACJA.
#define WZ                                                                                                            \
    "JESTDOKUMENT !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE "        \
    "!PRZETWARZANIE JESTFIRMA"
#define EDYCJA                                                                                                        \
    "JESTDOKUMENT !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !EDYCJAPOZYCJI !EDYCJAZEWNETRZNA !JESTXML "    \
    "!DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE"
// EDYCJA without !JESTPARAGON, so the controls tied to it stay editable on a receipt too.
#define EDYCJAPARAGONU                                                                                                \
    "JESTDOKUMENT !TYLKODOODCZYTU !JESTKOREKTADODOKUMENTU !EDYCJAPOZYCJI !EDYCJAZEWNETRZNA !JESTXML "                 \
    "!DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE"

// AktywneAkcjeFaktur returns names in this order, and a lookup by name stops at the first match,
// so a repeated name would hide the later row. An empty list sets no condition: actDokAnuluj asks
// nothing of the user. Rows that omit the last member get Sterujaca false. The table is built
// during program start, in no fixed order relative to other source files, so their static
// initialisers must not read it.
const std::vector<AkcjaSzablonuFaktur> kAkcje = {
    {"actKoniec", "", "!EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE", ""},
    {"actDokWybor", "Wyszukanie faktury z możliwością dokowania", WYBOR, "SEEK"},
    {"actDokModalWybor", "Wyszukanie faktury bez dokowania", WYBOR, "SEEK"},
    {"actDokNowy", "Nowa faktura", NOWY, "NEW DODNEW"},
    {"actDokKorekta", "Korekta faktury", NOWY, "NEW DODNEW"},
    {"actDokZapisz", "Zapisz zmiany nagłówka faktury", "EDYCJADOKUMENTU !TYLKODOODCZYTU !KOPIOWANIE", "EDIT DODEDIT"},
    {"actDokAnuluj", "Anuluj zmiany nagłówka faktury", "EDYCJADOKUMENTU !KOPIOWANIE", ""},
    {"actDokUsun", "Usuń fakturę",
     "JESTDOKUMENT !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !EDIT !SEEKING !JESTXML !DRUKOWANIEPARAGONU "
     "!KOPIOWANIE !PRZETWARZANIE",
     "NEW DODNEW"},
    {"actPKUsun", "Usuń dekretację dokumentu", "JESTDOKUMENT !TYLKODOODCZYTU !KOPIOWANIE !PRZETWARZANIE",
     "NEW PKEDIT"},
    {"actPKUsunAutomat", "Usuń automatyczną dekretację dokumentu", DEKRETACJA, "NEW PKNEW"},
    {"actUsunBezAutomatu", "Usuń ręczną dekretację dokumentu", DEKRETACJA, "NEW PKNEW"},
    {"actPozDokNowa", "Nowa pozycja dekretacji",
     "JESTDOKUMENT !TYLKODOODCZYTU !EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE", "EDIT PKEDIT"},
    {"actPozDokZapisz", "Zapisz zmiany pozycji dekretu", "EDYCJAPOZYCJI !TYLKODOODCZYTU !KOPIOWANIE", "EDIT PKEDIT"},
    {"actPozDokAnuluj", "Anuluj zmiany pozycji dekretu", "EDYCJAPOZYCJI !KOPIOWANIE", ""},
    {"actPozDokUsun", "Usuń pozycję dekretu",
     "JESTDOKUMENT JESTPOZYCJA !TYLKODOODCZYTU !EDIT !AUTOMAT !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE",
     "EDIT PKEDIT"},
    {"actWyczysc", "Wyczyść dane", "JESTDOKUMENT !EDIT !SEEKING !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE", ""},
    {"actDrukuj", "Drukuj fakturę", "JESTDOKUMENT !EDIT !KOPIOWANIE !PRZETWARZANIE", ""},
    {"actDrukujPK", "Drukuj PK", "JESTDOKUMENT JESTPOZYCJA !EDIT !KOPIOWANIE !PRZETWARZANIE", ""},
    {"actUtworzKorekte", "Utwórz dane korekty", KORYGOWANIE, "NEW DODNEW"},
    {"actUtworzKorekteBylo", "Utwórz dane korekty (tylko było)", KORYGOWANIE, "NEW DODNEW"},
    {"actPrzenumerowaniePozycji", "Przenumerowanie pozycji dekretu",
     "JESTDOKUMENT JESTPOZYCJA !EDIT !TYLKODOODCZYTU !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE", "EDIT PKEDIT"},
    {"actUzgodnienieObrotow", "Uzgodnienie obrotów dokumentu",
     "JESTDOKUMENT JESTPOZYCJA !EDIT UZGADNIANIEOBROTOW !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE", "EDIT"},
    {"actAkceptacja", "Akceptacja",
     "JESTDOKUMENT !TYLKODOODCZYTU !EDIT !SEEKING !ZATWIERDZONY DOZATWIERDZENIA !KOPIOWANIE !PRZETWARZANIE",
     "NEW AKCEPTACJA"},
    {"actOdblokowanie", "Usunięcie akceptacji dokumentu",
     "JESTDOKUMENT !EDIT ZATWIERDZONY !PRZETWARZANIE MIESIACDOZAPISU", "EDIT"},
    {"actWykazKorekt", "Wykaz korekt dokumentu", "JESTDOKUMENT !EDIT !PRZETWARZANIE", ""},
    {"act4_5", "Księguj 4-ki z 5-tek", "JESTDOKUMENT !TYLKODOODCZYTU !EDIT !PRZETWARZANIE", "EDIT PKEDIT"},
    {"actDefinicjaDekretacji", "Definicja dekretacji",
     "JESTDEFINICJA !BLOKADAREJESTRU !EDIT !SEEKING !KOPIOWANIE !PRZETWARZANIE", ""},
    {"actWyborKontrahenta", "Wybór kontrahenta", KONTRAHENT, "EDIT DODEDIT"},
    {"actNowyKontrahent", "Nowy kontrahent", KONTRAHENT, "EDIT DODEDIT"},
    {"actEdycjaKontrahenta", "Dane kontrahenta", DANEKONTRAHENTA, "EDIT DODEDIT"},
    {"actSaldaKontrahenta", "Salda kontrahenta", DANEKONTRAHENTA, "EDIT DODEDIT"},
    {"actDekretacjaDokumentu", "Dekretuj dokument",
     "JESTDOKUMENT !EDIT !TYLKODOODCZYTU !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE", "EDIT PKEDIT"},
    {"actAktualizacjaRejestruVAT", "Aktualizacja danych rejestru VAT",
     "JESTDOKUMENT !EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE", "EDIT"},
    {"actAktualizacjaCalegoRejestruVAT", "Zbiorcza aktualizacja danych rejestru VAT", "!JESTDOKUMENT !EDIT", "EDIT"},
    {"actDekretacjaCalegoRejestru", "Zbiorcza dekretacja dokumentów rejestru", "!JESTDOKUMENT !EDIT",
     "EDIT PKEDIT"},
    {"actPrzeksiegowanieVat", "Przeksięgowanie VAT na kolejne miesiące",
     "!EDIT JESTPOZYCJAREJESTRUVAT DODATNIAPOZYCJAREJESTRUVAT", "EDIT"},
    {"actPobierzWZ", "Pobranie dokumentu WZ", WZ, "EDIT DODEDIT"},
    {"actUtworzNarzutyDoPZ", "Utwórz narzuty do PZ", WZ " JESTSPECYFIKACJA", "EDIT DODEDIT"},
    {"actUsunNarzutyDoPz", "Usuń narzuty do PZ", WZ " JESTSPECYFIKACJA", "EDIT DODEDIT"},
    {"actKopiaFaktury", "Kopiowanie faktury",
     "JESTDOKUMENT !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE "
     "JESTKONTRAHENT !JESTSPECYFIKACJA !PRZETWARZANIE",
     "EDIT DODEDIT"},
    // Control-enabling actions.
    {"actSterowanieDostepne", "", "!EDIT !SEEKING !JESTDOKUMENT !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE", "",
     true},
    {"actWykazyDostepne", "", "!EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE", "", true},
    {"actEdycjaDokumentuDostepna", "", EDYCJA, "EDIT DODEDIT", true},
    {"actEdycjaDokumentuDlaParagonu", "", EDYCJAPARAGONU, "EDIT DODEDIT", true},
    {"actEdycjaWalutyDostepna", "", EDYCJA " !JESTSPECYFIKACJA", "EDIT DODEDIT", true},
    {"actEdycjaRokuStawekDostepna", "", EDYCJA " !JESTSPECYFIKACJA", "EDIT DODEDIT", true},
    {"actEdycjaNowegoDokumentuDostepna", "",
     "JESTDOKUMENT !TYLKODOODCZYTU !EDYCJAPOZYCJI !EDYCJAZEWNETRZNA NOWYDOKUMENT !KOPIOWANIE", "EDIT DODEDIT", true},
    {"actEdycjaDanychKorekty", "",
     "JESTDOKUMENT !JESTPOZYCJA !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU JESTKONTRAHENT KOREKTA "
     "!DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE",
     "EDIT DODEDIT", true},
    {"actEdycjaPozycjiDostepna", "",
     "JESTDOKUMENT JESTPOZYCJA !TYLKODOODCZYTU !AUTOMAT !EDYCJADOKUMENTU !EDYCJAZEWNETRZNA !PRZETWARZANIE "
     "!DRUKOWANIEPARAGONU !KOPIOWANIE",
     "EDIT PKEDIT", true},
    {"actEdycjaPozycjiAutomatuDostepna", "",
     "JESTDOKUMENT JESTPOZYCJA !TYLKODOODCZYTU !EDYCJADOKUMENTU !EDYCJAZEWNETRZNA !PRZETWARZANIE "
     "!DRUKOWANIEPARAGONU !KOPIOWANIE",
     "EDIT PKEDIT", true},
    {"actEdycjaNowejPozycjiDostepna", "",
     "JESTDOKUMENT JESTPOZYCJA !TYLKODOODCZYTU !AUTOMAT !EDYCJADOKUMENTU !EDYCJAZEWNETRZNA NOWAPOZYCJA "
     "!PRZETWARZANIE !DRUKOWANIEPARAGONU !KOPIOWANIE",
     "EDIT PKEDIT", true},
};

#undef WYBOR
#undef NOWY
#undef DEKRETACJA
#undef KORYGOWANIE
#undef KONTRAHENT
#undef DANEKONTRAHENTA
#undef WZ
#undef EDYCJA
#undef EDYCJAPARAGONU

// Some names, such as actSpcNowa and actUzgodnienieSpecyfikacji, have no row in kAkcje; looking
// them up gives nullptr, as it does for "-". Code that builds the menu from here has to expect
// that.
const std::vector<std::string> kMenu = {
    "actDokNowy", "actDokKorekta", "actDokWybor", "actDokModalWybor", "actDokZapisz", "actDokAnuluj", "actDokUsun",
    "actAkceptacja", "-", "actDrukuj", "actWyczysc", "-", "actUtworzKorekte", "actUtworzKorekteBylo",
    "actWykazKorekt", "-", "actSpcNowa", "actSpcZapisz", "actSpcAnuluj", "actSpcUsun",
    "actPrzenumerowanieSpecyfikacji", "-", "actPozDokNowa", "actPozDokZapisz", "actPozDokAnuluj", "actPozDokUsun",
    "actDrukujPK", "-", "actKopiaFaktury", "actPobierzWZ", "-", "actDefinicjaDekretacji", "actDekretacjaDokumentu",
    "actPKUsun", "actPrzenumerowaniePozycji", "actUzgodnienieObrotow", "actUzgodnienieSpecyfikacji",
    "actDekretacjaCalegoRejestru", "-", "actAktualizacjaRejestruVAT", "actAktualizacjaCalegoRejestruVAT", "-",
};

const std::vector<std::string> kMenuKontrahenta = {"actWyborKontrahenta", "actNowyKontrahent",
                                                   "actEdycjaKontrahenta", "actSaldaKontrahenta"};

} // namespace

const std::vector<AkcjaSzablonuFaktur>& AkcjeSzablonuFaktur()
{
    return kAkcje;
}

// The pointer leads into the shared constant table, so it stays valid for the whole run and must
// not be deleted. Names are compared exactly, upper and lower case included.
const AkcjaSzablonuFaktur* AkcjaSzablonuFakturWgNazwy(const std::string& nazwa)
{
    for (const AkcjaSzablonuFaktur& a : kAkcje)
        if (nazwa == a.Nazwa)
            return &a;
    return nullptr;
}

// Rebuilds the sectioned text that Parse takes. For actDokZapisz it is [FORM] with
// "EDYCJADOKUMENTU !TYLKODOODCZYTU !KOPIOWANIE", then [USER] with "EDIT DODEDIT". Neither list
// pointer may be null, as both are read without a test.
ActionStateLists StanyAkcjiFaktur(const AkcjaSzablonuFaktur& a)
{
    std::string tekst = std::string("[FORM]\n") + a.Forma;
    if (*a.Uzytkownik)
        tekst += std::string("\n[USER]\n") + a.Uzytkownik;
    return ActionStateLists::Parse(tekst);
}

std::vector<std::string> AktywneAkcjeFaktur(const FormStateFlags& stany)
{
    std::vector<std::string> wynik;
    // Each row is parsed again on each call, and control-enabling rows are returned among the
    // commands, so a caller wanting only commands has to check Sterujaca.
    for (const AkcjaSzablonuFaktur& a : kAkcje)
        if (QelActionActive(StanyAkcjiFaktur(a), stany))
            wynik.emplace_back(a.Nazwa);
    return wynik;
}

const std::vector<std::string>& MenuSzablonuFaktur()
{
    return kMenu;
}

const std::vector<std::string>& MenuKontrahentaFaktury()
{
    return kMenuKontrahenta;
}

// Writes a value for each state, false ones included, so none of these keys is absent from the
// result. Two names are nearly identical: JESTECENNIK depends on the e-payment's kind, CF_CNN or
// CF_IND, and JESTCENNIK on a price list key other than 0.
std::map<std::string, bool> StanyFormyFaktury(const MigawkaFaktury& m)
{
    // A state joined with this flag cannot be switched on by values left in the snapshot when
    // there is no line. SAWARTOSCI accepts negative amounts, since it tests for non-zero, whereas
    // DODATNIAPOZYCJAREJESTRUVAT needs VAT above 0. CENYDOSTEPNE, for a line without an original,
    // holds when the line is new or its Magazyn is 0: Magazyn 3 gives false on a stored line and
    // true on a new one.
    const bool linia = m.JestSpecyfikacja;
    return {
        {"JESTFIRMA", m.Firma > 0},
        {"JESTPACJENT", m.Pacjent > 0},
        {"SADANEPACJENTA", m.PacjentModulu >= 1 && m.PacjentModulu == m.PacjentFinansow},
        {"JESTSPECYFIKACJA", linia},
        {"NOWASPECYFIKACJA", m.NowaSpecyfikacja},
        {"AUTOMATSPECYFIKACJI", linia && m.Automat == "T"},
        {"POZYCJAORYGINALU", linia && m.LpOryginalu > 0},
        {"DRUKOWANIEPARAGONU", m.DrukowanieParagonu},
        {"KOPIOWANIE", m.Kopiowanie},
        {"SAWARTOSCI", linia && (!m.Netto.IsZero() || !m.Vat.IsZero() || !m.Brutto.IsZero())},
        {"JESTEROZLICZENIE", linia && m.ERozliczenie > 0},
        {"JESTECENNIK",
         linia && m.JestEPlatnosc && (m.RodzajRozliczenia == "CF_CNN" || m.RodzajRozliczenia == "CF_IND")},
        {"JESTPOZYCJAREJESTRUVAT", m.JestPozycjaRejestruVat},
        {"DODATNIAPOZYCJAREJESTRUVAT", m.JestPozycjaRejestruVat && Decimal(0, 2) < m.VatPozycjiRejestru},
        {"JESTCENNIK", linia && m.Cennik != 0},
        {"JESTCENA", linia && m.PozycjaCennika != 0},
        {"BLOKADASTAWKI", linia && m.TypRejestru == "F" && m.PozycjaCennika > 0},
        {"JESTOSTATNICENNIK", m.OstatniCennik >= 1 && m.OstatniaPozycjaCennika >= 1},
        {"JESTTOWAR", linia && m.WMagazynie > 0},
        {"CENYDOSTEPNE", linia && m.LpOryginalu <= 0 && (m.NowaSpecyfikacja || m.Magazyn == 0)},
    };
}

std::optional<DokumentZArgumentow> DokumentZArgumentowFormy(std::int64_t definicja, std::int64_t rok,
                                                            std::int64_t dokument, std::int64_t miesiac)
{
    if (definicja <= 0 || rok <= 0 || dokument <= 0 || miesiac <= 0)
        return std::nullopt;
    // The members are filled in declaration order, where the document precedes the year, unlike in
    // the parameters: 7, 2024, 153, 5 becomes register 7, document 153, year 2024, month 5.
    return DokumentZArgumentow{definicja, dokument, static_cast<int>(rok), static_cast<int>(miesiac)};
}

std::int64_t RejestrPoZmianieRoku(const std::vector<std::int64_t>& rejestry, std::int64_t domyslny)
{
    if (rejestry.empty())
        return 0;
    // With registers 3, 5 and 8, a default of 5 is kept and a default of 9 gives 3, so the
    // caller's ordering decides the fallback.
    if (std::find(rejestry.begin(), rejestry.end(), domyslny) != rejestry.end())
        return domyslny;
    return rejestry.front();
}

WidokRejestruFaktur WidokRejestru(const TOpisDefDokksiegowego* opis, bool blokadaDekretacji,
                                  const std::string& prawaDoRejestru)
{
    WidokRejestruFaktur w;
    w.Dekretacja = !blokadaDekretacji && (prawaDoRejestru == "SEEK" || prawaDoRejestru == "EDIT" || prawaDoRejestru == "NEW");
    if (opis) {
        w.Walutowe = opis->Waluta;
        // Customs fields need the currency flag as well, so an "IMP" register without it shows
        // neither.
        w.Celne = opis->Waluta && opis->PodRodzaj == "IMP";
        w.Przeksiegowanie = opis->Typ == "Z";
    }
    return w;
}

// A second call while the header is still being inserted overwrites whatever these fields have
// received meanwhile. The header is not posted here; storing or cancelling it is left to the
// caller.
void DomyslneNowejFaktury(TdmDokumentyKsiegowe& modul, const TOpisDefDokksiegowego& opis)
{
    TQelClientDataSet& h = modul.DokumentyKsiegowe;
    if (h.State() != TDataSetState::dsInsert)
        return;
    auto tekst = [&h](const char* pole, const std::string& wartosc) { h.FieldByName(pole).SetAsString(wartosc); };
    tekst("TYPDOTYCZY", opis.DomyslneTypDotyczy);
    tekst("RODZAJDOK", opis.RodzajFaktury);
    if (opis.PodRodzaj == "WDT" || opis.PodRodzaj == "WNT") {
        tekst("UE_TROJSTRONNE", "U");
        tekst("UE_KOD_WAR_DOSTAWY", "EXW");
        tekst("UE_OPIS_WAR_DOSTAWY", "z zakładu ...");
        tekst("UE_KOD_TRANSAKCJI", "11");
        tekst("UE_KOD_TRANSPORTU", "30");
    } else {
        tekst("UE_TROJSTRONNE", "I");
    }
    // DATA_WYST must already be filled at this point, as its value is copied once, here and again
    // for WLT_DATA.
    if (opis.PodRodzaj == "IMP")
        h.FieldByName("UC_DATA").SetValue(h.FieldByName("DATA_WYST").Value());
    h.FieldByName("TERMIN_PLAT").SetAsInteger(opis.TerminPlatnosci);
    // These two settings live in a separate record dataset, which needs its own Edit and Post
    // around the writes.
    TQelMemoRecordDataSet& memo = modul.DokumentyKsiegoweMemo;
    memo.Edit();
    memo.FieldByName("TypPlatnosci").SetAsString(opis.TypPlatnosci);
    memo.FieldByName("RodzajeCen").SetAsString(opis.RodzajeCen);
    memo.Post();
    if (opis.Waluta) {
        tekst("WLT_KRAJ", "PLN");
        h.FieldByName("WLT_KURS").SetAsInteger(1);
        h.FieldByName("WLT_DATA").SetValue(h.FieldByName("DATA_WYST").Value());
    }
}

std::vector<std::string> SlownikKlasyfikacjiFaktur(const TPlanKont* plan, std::int64_t slownik)
{
    std::vector<std::string> linie;
    if (!plan || slownik <= 0)
        return linie;
    const TOpisDefinicjiKonta* s = plan->Slowniki().ZKluczem(slownik);
    if (!s)
        return linie;
    // Takes direct children only, not their own children. An entry with key 12 and name Paliwo
    // gives "12=Paliwo"; the key is numeric, so the first "=" ends it even when the name contains
    // another.
    for (int i = 0; i < s->Podrzedne.Count(); ++i)
        linie.push_back(std::to_string(s->Podrzedne[i].Klucz) + "=" + s->Podrzedne[i].Nazwa);
    return linie;
}

std::vector<std::string> RodzajeFakturRejestru(const TOpisDefDokksiegowego& opis)
{
    std::vector<std::string> linie;
    // The loop variable is a copy because it is trimmed in place. Order and repeated kinds are
    // kept.
    for (std::string l : SplitString(opis.RodzajeFaktur(), "\n")) {
        l = Trim(l);
        if (!l.empty())
            linie.push_back(l);
    }
    return linie;
}

} // namespace qel
