/*
 * Holds the channel's type registry as constant tables and answers lookups between C++ names and
 * XML names. The tables record the operations, the types, the fields whose XML name differs, the
 * item names of wrapped lists and the enumeration values. Most lookups scan a table directly;
 * enumeration literals go through an index built on first use that works in both directions.
 * Ordinary cases follow a default rule and the small tables list the exceptions. The tables are
 * never modified after initialisation, so the spans and pointers handed out need no release.
 */
#include "zus_2021_rejestracja.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel::zus {

namespace {

// The operation names without the suffixes of their classes. The order differs from that of kTypy,
// so an index into one list means nothing in the other; match entries by name. A new operation has
// to be added to both.
constexpr const char* kOperacje[] = {
    "notyfikujAnulowanieZla", "zalogujPodpisem", "sprawdzMozliwoscElektronizacji", "pobierzDanePlatnika",
    "sprawdzMozliwoscAnulowania", "pobierzListePrzetworzonychZlaLekarza", "pobierzAdresyPlacowek",
    "pobierzSlownikPrzyczynUniewaznienia", "pobierzUprawnieniaNaDzien", "pobierzStatusyDrukowZla",
    "pobierzDaneAsystentow", "pobierzIdentyfikatorDokumentu", "pobierzKodChoroby", "pobierzListeZlaUbezpieczonego",
    "walidujDokumenty", "usunUprawnienieAsystentaDoMiejsca", "rezerwujSeriaNumerZla", "nadajSeriaNumerZla",
    "pobierzOswiadczenie", "pobierzSeriaNumerZla", "pobierzListeZlaPodobnych", "sprawdzMozliwoscUniewaznienia",
    "pobierzListePowiazanychZla", "przywrocUprawnienieAsystentaDoMiejsca", "pobierzSlownikPrzyczynAnulowania",
    "pobierzListeBiezacychZlaLekarza", "pobierzListePr4Ubezpieczonego", "pobierzOpisChoroby",
    "pobierzSzczegolyZlaPrzetworzone", "pobierzDokument", "pobierzUprawnieniaAsystentaDoMiejsc",
    "pobierzUppDlaDokumentu", "pobierzDaneLekarza", "wyslijWniosek", "pobierzDaneUbezpieczonego",
    "pobierzSzczegolyZlaBiezace", "pobierzLiterowyKodChoroby", "pobierzMiejsceWykonywaniaZawodu", "walidujWniosek",
    "pobierzCzlonkowRodzinyUbezpieczonego", "usunSesje", "pobierzListeLekarzyAsystenta", "wyslijDokumenty",
    "pobierzSlownikKodowPokrewienstwa", "pobierzPlatnikowUbezpieczonego", "sprawdzProfilRehabilitacji",
};

// These helpers turn the argument into text, so the C++ type name and the XML type name come out
// identical: KLASA(docTypeRef_UPP) gives docTypeRef_UPP twice. The compiler does not check that
// such a type exists, so a misspelt name still compiles and simply is not found later.
#define KLASA(T) {#T, RodzajTypu::Klasa, PrzestrzenTypu::Kanal, #T, false}
// For types that are text on the wire. It fits when both names agree; Pesel2 and Pesel22 are
// written out in full below because their XML names differ from their C++ names.
#define TEKST(T) {#T, RodzajTypu::Tekst, PrzestrzenTypu::Kanal, #T, false}
#define ENUM(T) {#T, RodzajTypu::Enumeracja, PrzestrzenTypu::Kanal, #T, false}
// Fixes the namespace to Kanal, which is why Array_Of_string, the one list from XmlSchema, has a
// full row of its own.
#define LISTA(T) {#T, RodzajTypu::Lista, PrzestrzenTypu::Kanal, #T, false}
// The four classes of an operation: the carriers hold the members and carry
// the literal-parameter option; the element classes share their XML names.
#define OPERACJA(Op)                                                                                           \
    {#Op "2", RodzajTypu::Klasa, PrzestrzenTypu::Kanal, #Op, true},                                            \
        {#Op, RodzajTypu::Klasa, PrzestrzenTypu::Kanal, #Op, false},                                           \
        {#Op "Response2", RodzajTypu::Klasa, PrzestrzenTypu::Kanal, #Op "Response", true},                     \
        {#Op "Response", RodzajTypu::Klasa, PrzestrzenTypu::Kanal, #Op "Response", false}

// Typ finds rows by C++ name, so that name must be unique. XML names are not: zalogujPodpisem2 and
// zalogujPodpisem both have the XML name zalogujPodpisem, and just the first has the option set.
// The Pesel rows are easy to misread, as Pesel2 is written Pesel and Pesel22 is written Pesel2.
// Searching by XML name would therefore need more than the name to decide.
constexpr WpisTypu kTypy[] = {
    OPERACJA(notyfikujAnulowanieZla),
    OPERACJA(zalogujPodpisem),
    OPERACJA(sprawdzMozliwoscElektronizacji),
    OPERACJA(sprawdzMozliwoscAnulowania),
    OPERACJA(pobierzSlownikPrzyczynUniewaznienia),
    OPERACJA(pobierzUprawnieniaNaDzien),
    OPERACJA(pobierzIdentyfikatorDokumentu),
    OPERACJA(walidujDokumenty),
    OPERACJA(rezerwujSeriaNumerZla),
    OPERACJA(nadajSeriaNumerZla),
    OPERACJA(pobierzOswiadczenie),
    OPERACJA(pobierzSeriaNumerZla),
    OPERACJA(sprawdzMozliwoscUniewaznienia),
    OPERACJA(pobierzSlownikPrzyczynAnulowania),
    OPERACJA(pobierzDokument),
    OPERACJA(pobierzUppDlaDokumentu),
    OPERACJA(usunSesje),
    OPERACJA(wyslijDokumenty),
    OPERACJA(pobierzPlatnikowUbezpieczonego),
    OPERACJA(pobierzDaneUbezpieczonego),
    OPERACJA(pobierzCzlonkowRodzinyUbezpieczonego),
    OPERACJA(pobierzDanePlatnika),
    OPERACJA(pobierzAdresyPlacowek),
    OPERACJA(pobierzDaneLekarza),
    OPERACJA(pobierzMiejsceWykonywaniaZawodu),
    OPERACJA(pobierzKodChoroby),
    OPERACJA(pobierzOpisChoroby),
    OPERACJA(pobierzLiterowyKodChoroby),
    OPERACJA(sprawdzProfilRehabilitacji),
    OPERACJA(pobierzSlownikKodowPokrewienstwa),
    OPERACJA(pobierzDaneAsystentow),
    OPERACJA(pobierzListeLekarzyAsystenta),
    OPERACJA(pobierzUprawnieniaAsystentaDoMiejsc),
    OPERACJA(usunUprawnienieAsystentaDoMiejsca),
    OPERACJA(przywrocUprawnienieAsystentaDoMiejsca),
    OPERACJA(pobierzListeZlaUbezpieczonego),
    OPERACJA(pobierzListePrzetworzonychZlaLekarza),
    OPERACJA(pobierzListeBiezacychZlaLekarza),
    OPERACJA(pobierzSzczegolyZlaBiezace),
    OPERACJA(pobierzSzczegolyZlaPrzetworzone),
    OPERACJA(pobierzStatusyDrukowZla),
    OPERACJA(pobierzListePowiazanychZla),
    OPERACJA(pobierzListeZlaPodobnych),
    OPERACJA(pobierzListePr4Ubezpieczonego),
    OPERACJA(walidujWniosek),
    OPERACJA(wyslijWniosek),
    KLASA(docTypeRef_Rezultat),
    KLASA(docTypeRef_Rezultat2),
    KLASA(docTypeRef_SeriaNumerZla),
    KLASA(docTypeRef_SeriaNumerZla2),
    KLASA(docTypeRef_IdentyfikacjaUbezpieczonego),
    KLASA(docTypeRef_Stronicowanie),
    KLASA(docTypeRef_RezultatWalidacji),
    KLASA(docTypeRef_RezultatWalidacji2),
    KLASA(docTypeRef_BladWalidacji),
    KLASA(docTypeRef_BladWalidacji2),
    KLASA(docTypeRef_UPP),
    KLASA(docTypeRef_UPP2),
    KLASA(docTypeRef_KEDU),
    KLASA(docTypeRef_KEDU2),
    KLASA(docTypeRef_Dokument),
    KLASA(docTypeRef_Dokument2),
    KLASA(docTypeRef_ParaDokumentowZla),
    KLASA(docTypeRef_kmdk_RezultatWysylkiPakietu),
    KLASA(Dokument),
    KLASA(KolekcjaPaczekDokumentowZla),
    KLASA(Kom_PobierzSeriaNumerZla_We),
    KLASA(Kom_PobierzSeriaNumerZla_Wy),
    KLASA(docTypeRef_WeryfikacjaAkcjiZla),
    KLASA(docTypeRef_Przyczyny),
    KLASA(docTypeRef_NotyfikujAnulowanieZlaIn),
    KLASA(docTypeRef_WynikNotyfikacjiPlatnik),
    KLASA(docTypeRef_Platnik_Ubezpieczonego),
    KLASA(docTypeRef_AdresyPlacowek),
    KLASA(docTypeRef_CzlonekRodzinyUbezpieczonego),
    KLASA(docTypeRef_DaneAsystenta),
    KLASA(docTypeRef_DanePlatnika),
    KLASA(docTypeRef_DaneZla),
    KLASA(docTypeRef_DrukZlaFiltrowanie),
    KLASA(docTypeRef_DrukZlaFiltrowanieWarunek),
    KLASA(docTypeRef_DrukZlaSortowanieWarunek),
    KLASA(docTypeRef_IdentyfikacjaPlatnika),
    KLASA(docTypeRef_kmdk_Adres),
    KLASA(docTypeRef_kmdk_AdresLekarza),
    KLASA(docTypeRef_kmdk_Lekarz_DanePelne),
    KLASA(docTypeRef_kmdk_MiejsceWykonywaniaZawodu),
    KLASA(docTypeRef_kmdk_PosiadanaSpecjalizacja),
    KLASA(docTypeRef_kmdk_StatusLekarza),
    KLASA(docTypeRef_kmdk_Ubezpieczony),
    KLASA(docTypeRef_KodChorobyFiltrowanie),
    KLASA(docTypeRef_KodChorobyFiltrowanieWarunek),
    KLASA(docTypeRef_KodChorobySortowanieWarunek),
    KLASA(docTypeRef_KodPokrewienstwa),
    KLASA(docTypeRef_LekarzAsystenta),
    KLASA(docTypeRef_NumerStatystycznyChoroby),
    KLASA(docTypeRef_Platnik),
    KLASA(docTypeRef_PowiazaneZla),
    KLASA(docTypeRef_StatusDruku),
    KLASA(docTypeRef_UprawnienieAsystentaDoMiejsca),
    KLASA(docTypeRef_WniosekPr4),
    KLASA(docTypeRef_ZaswiadczenieLekarskie),
    KLASA(docTypeRef_ZaswiadczenieLekarskieDanePelne),
    KLASA(docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie),
    KLASA(docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanieWarunek),
    KLASA(docTypeRef_ZaswiadczenieLekarskieKsiKorygujace),
    KLASA(docTypeRef_ZaswiadczenieLekarskieKsiSortowanieWarunek),
    KLASA(docTypeRef_ZaswiadczenieLekarskiePueFiltrowanie),
    KLASA(docTypeRef_ZaswiadczenieLekarskiePueFiltrowanieWarunek),
    KLASA(docTypeRef_ZaswiadczenieLekarskiePueSortowanieWarunek),
    KLASA(docTypeRef_ZlaPodobne),
    ENUM(KodChorobyEnumeracja),
    ENUM(KodyPokrewienstwaEnumeracja),
    ENUM(OperatorEnum),
    ENUM(OperatorAndOrEnum),
    ENUM(SortowanieEnumeracja),
    ENUM(ZaswiadczenieLekarskiePueKolumnyEnumeracja),
    ENUM(ZaswiadczenieLekarskieKsiKolumnyEnumeracja),
    ENUM(RodzajBleduWalidacjiEnumeracja),
    ENUM(RezultatWalidacjiEnumeracja),
    ENUM(RodzajDokumentuEnumeracja),
    ENUM(KontekstDostepu),
    ENUM(RodzajWnioskuEnumeracja),
    ENUM(TrybWystawianiaEnumeracja),
    ENUM(MetodaUwierzytelnienia),
    ENUM(DrukZlaKolumnyEnumeracja),
    ENUM(StatusDrukuEnumeracja),
    ENUM(TypIdUbezpieczonegoEnumeracja),
    TEKST(Data),
    TEKST(ID),
    TEKST(Inne),
    TEKST(KEDU),
    TEKST(KEDU2),
    TEKST(NIP),
    TEKST(NumerZla),
    {"Pesel2", RodzajTypu::Tekst, PrzestrzenTypu::Kanal, "Pesel", false},
    {"Pesel22", RodzajTypu::Tekst, PrzestrzenTypu::Kanal, "Pesel2", false},
    TEKST(SeriaZla),
    TEKST(StatystycznyKodChoroby),
    TEKST(UPP),
    TEKST(UPP2),
    TEKST(UzasadnienieZaswiadczeniaWstecznego),
    {"Array_Of_string", RodzajTypu::Lista, PrzestrzenTypu::XmlSchema, "Array_Of_string", false},
    LISTA(docTypeRef_ListaDokumentow),
    LISTA(Array_Of_docTypeRef_SeriaNumerZla),
    LISTA(Array_Of_docTypeRef_SeriaNumerZla2),
    LISTA(Array_Of_docTypeRef_BladWalidacji),
    LISTA(Array_Of_docTypeRef_BladWalidacji2),
    LISTA(Array_Of_docTypeRef_UPP2),
    LISTA(Array_Of_docTypeRef_ParaDokumentowZla),
    LISTA(Array_Of_docTypeRef_kmdk_RezultatWysylkiPakietu),
    LISTA(Array_Of_KolekcjaPaczekDokumentowZla),
    LISTA(Array_Of_docTypeRef_WeryfikacjaAkcjiZla),
    LISTA(Array_Of_docTypeRef_Przyczyny),
    LISTA(Array_Of_docTypeRef_WynikNotyfikacjiPlatnik),
    LISTA(Array_Of_docTypeRef_Platnik_Ubezpieczonego),
    LISTA(Array_Of_docTypeRef_AdresyPlacowek),
    LISTA(Array_Of_docTypeRef_CzlonekRodzinyUbezpieczonego),
    LISTA(Array_Of_docTypeRef_DaneAsystenta),
    LISTA(Array_Of_docTypeRef_DanePlatnika),
    LISTA(Array_Of_docTypeRef_DrukZlaFiltrowanieWarunek),
    LISTA(Array_Of_docTypeRef_kmdk_Adres),
    LISTA(Array_Of_docTypeRef_kmdk_AdresLekarza),
    LISTA(Array_Of_docTypeRef_kmdk_MiejsceWykonywaniaZawodu),
    LISTA(Array_Of_docTypeRef_kmdk_PosiadanaSpecjalizacja),
    LISTA(Array_Of_docTypeRef_KodChorobyFiltrowanieWarunek),
    LISTA(Array_Of_docTypeRef_KodPokrewienstwa),
    LISTA(Array_Of_docTypeRef_LekarzAsystenta),
    LISTA(Array_Of_docTypeRef_NumerStatystycznyChoroby),
    LISTA(Array_Of_docTypeRef_PowiazaneZla),
    LISTA(Array_Of_docTypeRef_StatusDruku),
    LISTA(Array_Of_docTypeRef_UprawnienieAsystentaDoMiejsca),
    LISTA(Array_Of_docTypeRef_WniosekPr4),
    LISTA(Array_Of_docTypeRef_ZaswiadczenieLekarskie),
    LISTA(Array_Of_docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanieWarunek),
    LISTA(Array_Of_docTypeRef_ZaswiadczenieLekarskiePueFiltrowanieWarunek),
    LISTA(Array_Of_docTypeRef_ZlaPodobne),
    LISTA(docTypeRef_KodChorobySortowanie),
    LISTA(docTypeRef_ZaswiadczenieLekarskiePueSortowanie),
    LISTA(docTypeRef_ZaswiadczenieLekarskieKsiSortowanie),
    LISTA(docTypeRef_DrukZlaSortowanie),
};
#undef KLASA
#undef TEKST
#undef ENUM
#undef LISTA
#undef OPERACJA

// Exceptions only; a field without a row keeps its C++ name. The key is the carrier with its
// suffix, since that is where the fields live: pobierzSeriaNumerZla2 with in_ gives in, whereas
// pobierzSeriaNumerZla with in_ finds no row and stays in_.
constexpr WpisNazwyPola kNazwyPol[] = {
    {"pobierzSeriaNumerZla2", "in_", "in"},
    {"pobierzSeriaNumerZlaResponse2", "out_", "out"},
};

// The documents of wyslijDokumenty are written inline, one Dokument per
// document, as the channel's published description declares them (maxOccurs
// unbounded of docTypeRef_Dokument): that list has no item entry here.
constexpr WpisElementuListy kElementyList[] = {
    {"pobierzListeZlaUbezpieczonego2", "Sortowanie", "docTypeRef_ZaswiadczenieLekarskieKsiSortowanie", "WarunekSortowania"},
    {"pobierzListePrzetworzonychZlaLekarza2", "Sortowanie", "docTypeRef_ZaswiadczenieLekarskieKsiSortowanie",
     "WarunekSortowania"},
    {"pobierzListeBiezacychZlaLekarza2", "Sortowanie", "docTypeRef_ZaswiadczenieLekarskiePueSortowanie", "WarunekSortowania"},
    {"pobierzKodChoroby2", "Sortowanie", "docTypeRef_KodChorobySortowanie", "WarunekSortowania"},
    {"pobierzStatusyDrukowZla2", "Sortowanie", "docTypeRef_DrukZlaSortowanie", "WarunekSortowania"},
    {"walidujDokumenty2", "ListaDokumentow", "docTypeRef_ListaDokumentow", "Dokument"},
};

// In this and the following arrays the position of a name is its ordinal. Inserting or reordering
// entries renumbers those after them and shifts what LiteralXml and OrdinalLiteralu return, so the
// order has to stay in step with the enumeration.
constexpr const char* kKodChoroby[] = {"StatystycznyKodChoroby", "NazwaChoroby"};
// A C++ identifier cannot begin with a digit, hence the underscore. kLiteraly removes it again, so
// _1 at position 0 is written as 1. The written digit is one more than the ordinal and must not be
// used as the ordinal.
constexpr const char* kKodyPokrewienstwa[] = {"_1", "_2", "_3"};
// Nine operators, positions 0 to 8. At position 6, contains_ has a row in kLiteraly and is written
// contains; the other names go out as they stand.
constexpr const char* kOperator[] = {"equalTo",    "isNotEmpty",          "lessThan",  "lessThanOrEqualTo",
                                     "largerThan", "largerThanOrEqualTo", "contains_", "startsWith",
                                     "isEmpty"};
constexpr const char* kOperatorAndOr[] = {"AND_", "OR_"};
constexpr const char* kSortowanie[] = {"ASC", "DESC"};
// The columns of one kind of list; kKsiKolumny serves the other. Many names occur in both at
// different positions: Status is 15 here and 16 there, ImieUbezpieczonego 2 here and 4 there. An
// ordinal from one enumeration must not be used with the other.
constexpr const char* kPueKolumny[] = {
    "IdentyfikatorUbezpieczonego", "TypIdentyfikatoraUbezpieczonego", "ImieUbezpieczonego", "NazwiskoUbezpieczonego",
    "NiezdolnoscDoPracyOd", "NiezdolnoscDoPracyDo", "LiczbaDniPobytuWSzpitalu", "KodPokrewienstwa",
    "DataUrodzeniaOsobySpokrewnionej", "IdentyfikatorPlatnika", "TypIdentyfikatoraPlatnika", "StatystycznyNumerChoroby",
    "NpwzLekarza", "ImieLekarza", "NazwiskoLekarza", "Status", "DataWystawieniaZla", "SeriaNumerZla",
    "PobytWSzpitaluOd", "PobytWSzpitaluDo"};
// Series and number are two columns here, positions 0 and 1, where kPueKolumny has the single
// column SeriaNumerZla at position 17.
constexpr const char* kKsiKolumny[] = {
    "SeriaZla", "NumerZla", "PeselUbezpieczonego", "NumerDokumentuUbezpieczonego", "ImieUbezpieczonego",
    "NazwiskoUbezpieczonego", "NiezdolnoscDoPracyOd", "NiezdolnoscDoPracyDo", "LiczbaDniPobytuWSzpitalu",
    "KodPokrewienstwa", "DataUrodzeniaOsobySpokrewnionej", "StatystycznyNumerChoroby", "ImieLekarza",
    "NazwiskoLekarza", "IdentyfikatorLekarza", "DataWystawieniaZla", "Status", "IdentyfikatorPlatnika",
    "TypIdentyfikatoraPlatnika", "PobytWSzpitaluOd", "PobytWSzpitaluDo"};
// OSTRZEZENIE is position 0 here but position 2 in kRezultatWalidacji, so a warning has different
// ordinals depending on the enumeration it is read from.
constexpr const char* kRodzajBledu[] = {"OSTRZEZENIE", "BLAD"};
constexpr const char* kRezultatWalidacji[] = {"POZYTYWNY", "NEGATYWNY", "OSTRZEZENIE"};
constexpr const char* kRodzajDokumentu[] = {"ZLA", "KOPIA_ZLA", "AZLA", "UZLA"};
constexpr const char* kKontekstDostepu[] = {"WystawienieZla", "WyszukanieZla", "SzczegolyAnulowanie", "SzczegolyNowe",
                                            "SzczegolyPlatnik"};
// The underscore in PR_4 belongs to the wire literal: there is no row for it in kLiteraly, so it
// is written unchanged.
constexpr const char* kRodzajWniosku[] = {"FZLA", "PR_4"};
constexpr const char* kTryb[] = {"Biezacy", "Alternatywny"};
// Literals are compared exactly, including case, so ePuap is recognised and EPUAP is not.
constexpr const char* kMetoda[] = {"certyfikat", "ePuap"};
constexpr const char* kDrukKolumny[] = {"Status", "SeriaNumer"};
// ELEKTRONIZOWANY: a status of the channel's published description, added
// after the others so that their positions stay.
constexpr const char* kStatusDruku[] = {"UNIEWAZNIONY", "WYDRUKOWANY", "ZWERYFIKOWANY", "WYKORZYSTANY",
                                        "ROBOCZY",      "ANULOWANY",   "WYSLANY",      "ELEKTRONIZOWANY"};
constexpr const char* kTypIdUbezpieczonego[] = {"PESEL", "SeriaNumerPaszportu"};

// Ties each array to the C++ name of its enumeration. The entry takes its length from the array,
// so a value appended there needs no change here, but a new array stays invisible to the lookups
// until it has a row.
const WpisEnumeracji kEnumeracje[] = {
    {"KodChorobyEnumeracja", kKodChoroby},
    {"KodyPokrewienstwaEnumeracja", kKodyPokrewienstwa},
    {"OperatorEnum", kOperator},
    {"OperatorAndOrEnum", kOperatorAndOr},
    {"SortowanieEnumeracja", kSortowanie},
    {"ZaswiadczenieLekarskiePueKolumnyEnumeracja", kPueKolumny},
    {"ZaswiadczenieLekarskieKsiKolumnyEnumeracja", kKsiKolumny},
    {"RodzajBleduWalidacjiEnumeracja", kRodzajBledu},
    {"RezultatWalidacjiEnumeracja", kRezultatWalidacji},
    {"RodzajDokumentuEnumeracja", kRodzajDokumentu},
    {"KontekstDostepu", kKontekstDostepu},
    {"RodzajWnioskuEnumeracja", kRodzajWniosku},
    {"TrybWystawianiaEnumeracja", kTryb},
    {"MetodaUwierzytelnienia", kMetoda},
    {"DrukZlaKolumnyEnumeracja", kDrukKolumny},
    {"StatusDrukuEnumeracja", kStatusDruku},
    {"TypIdUbezpieczonegoEnumeracja", kTypIdUbezpieczonego},
};

// Exceptions for values whose C++ name is not their wire text. Both the enumeration and the value
// must match, so a row affects no other enumeration that has a value of the same name.
constexpr WpisLiteralu kLiteraly[] = {
    {"KodyPokrewienstwaEnumeracja", "_1", "1"}, {"KodyPokrewienstwaEnumeracja", "_2", "2"},
    {"KodyPokrewienstwaEnumeracja", "_3", "3"}, {"OperatorEnum", "contains_", "contains"},
    {"OperatorAndOrEnum", "AND_", "AND"},       {"OperatorAndOrEnum", "OR_", "OR"},
};

// An enumeration's wire literals in ordinal order, with a map back.
struct TabelaLiteralow {
    // Serves the direction from ordinal to text. The strings are owned here, and LiteralXml
    // returns pointers into them, so this vector must not change once the table is built.
    std::vector<std::string> poOrdinale;
    // Serves the reverse direction and is keyed by the wire text, not by the C++ name. For
    // KodyPokrewienstwaEnumeracja the key 2 leads to 1, because _2 stands at position 1.
    std::unordered_map<std::string, int> ordinal;
};

// Shared by LiteralXml and OrdinalLiteralu, so writing and reading use the same replacements and
// cannot drift apart. Returns null for a name that is not in kEnumeracje, and both callers test
// for it.
const TabelaLiteralow* LiteralyEnumeracji(std::string_view typ)
{
    // Built on the first call and kept until the program ends. The language guarantees that one
    // thread builds it while others wait, and since it is const afterwards, later lookups need no
    // lock.
    static const std::unordered_map<std::string, TabelaLiteralow> all = [] {
        std::unordered_map<std::string, TabelaLiteralow> out;
        for (const WpisEnumeracji& e : kEnumeracje) {
            TabelaLiteralow& l = out[e.Typ];
            for (std::size_t i = 0; i < e.Wartosci.size(); ++i) {
                // Starts from the C++ name, which is already the wire text for most values. A
                // matching row of kLiteraly replaces it below.
                std::string literal = e.Wartosci[i];
                // The scan does not stop at a match, and later rows are compared with the replaced
                // text. With the present rows this changes nothing: _1 becomes 1, and no row has 1
                // as its value. A new row whose value equals the literal of an earlier row in the
                // same enumeration would be applied on top of it.
                for (const WpisLiteralu& r : kLiteraly)
                    if (std::strcmp(r.Typ, e.Typ) == 0 && literal == r.Wartosc)
                        literal = r.Literal;
                // Must come before the push_back, which moves the string away and leaves it
                // unspecified. The map keeps the first entry for a key, so if two values had the
                // same wire text, reading would yield the lower ordinal while writing still worked
                // for both.
                l.ordinal.emplace(literal, static_cast<int>(i));
                l.poOrdinale.push_back(std::move(literal));
            }
        }
        return out;
    }();
    // The map is keyed by std::string with the default hash, which does not accept a string_view
    // for lookup, so a temporary key is made.
    const auto it = all.find(std::string(typ));
    return it == all.end() ? nullptr : &it->second;
}

} // namespace

// This and the functions below return views of static tables: nothing is copied, and the views
// stay valid as long as the program runs. A caller neither frees nor changes them.
std::span<const char* const> OperacjePortu() { return kOperacje; }
std::span<const WpisTypu> Typy() { return kTypy; }
std::span<const WpisNazwyPola> NazwyPol() { return kNazwyPol; }
std::span<const WpisElementuListy> ElementyList() { return kElementyList; }
std::span<const WpisEnumeracji> Enumeracje() { return kEnumeracje; }
std::span<const WpisLiteralu> Literaly() { return kLiteraly; }

// Exact, case-sensitive search by C++ type name; the first matching row wins. Null means the name
// is not registered, so the caller must test before reading the row. The scan is linear over the
// whole table, so code that asks repeatedly can keep the pointer, which stays valid.
const WpisTypu* Typ(std::string_view typ)
{
    for (const WpisTypu& t : kTypy)
        if (typ == t.Typ)
            return &t;
    return nullptr;
}

// Both arguments must be non-null, terminated strings, because strcmp reads them directly. Without
// a matching row the function returns the pole pointer it was given, not a copy: usunSesje2 with
// IdSesji gives back the caller's own IdSesji. The result then lives no longer than that argument.
const char* NazwaXmlPola(const char* typ, const char* pole)
{
    for (const WpisNazwyPola& n : kNazwyPol)
        if (std::strcmp(n.Typ, typ) == 0 && std::strcmp(n.Pole, pole) == 0)
            return n.NazwaXml;
    return pole;
}

// Gives the item name of a list that has its own enclosing element: walidujDokumenty2 with
// ListaDokumentow gives Dokument, and pobierzKodChoroby2 with Sortowanie gives WarunekSortowania.
// Null means that no item name is registered for this field, which is an ordinary answer and not
// an error. As in NazwaXmlPola, the type is the carrier's name and neither argument may be null.
const char* ElementListy(const char* typ, const char* pole)
{
    for (const WpisElementuListy& e : kElementyList)
        if (std::strcmp(e.Typ, typ) == 0 && std::strcmp(e.Pole, pole) == 0)
            return e.Element;
    return nullptr;
}

// Gives the text to write for a value: OperatorEnum with 6 gives contains, not contains_. The
// ordinal is unsigned, so a negative number converted to it becomes very large and fails the range
// test like any other value past the end.
const char* LiteralXml(const char* enumeracja, std::size_t ordinal)
{
    const auto* l = LiteralyEnumeracji(enumeracja);
    // An unknown enumeration and an ordinal out of range both give null, so the caller cannot tell
    // them apart. The pointer refers to a string in the static table and remains valid.
    return l && ordinal < l->poOrdinale.size() ? l->poOrdinale[ordinal].c_str() : nullptr;
}

// The reverse of LiteralXml, used with text as it appears in the XML: OperatorEnum with contains
// gives 6, while the C++ spelling contains_ gives -1.
int OrdinalLiteralu(const char* enumeracja, std::string_view literal)
{
    const auto* l = LiteralyEnumeracji(enumeracja);
    // The value -1 stands for failure because 0 is a real ordinal, so a caller must compare with
    // -1 and not test for zero. An unknown enumeration and an unknown literal give the same
    // answer.
    if (!l)
        return -1;
    // The literal is matched whole, with no trimming or change of case, so surrounding spaces make
    // it unknown.
    const auto it = l->ordinal.find(std::string(literal));
    return it == l->ordinal.end() ? -1 : it->second;
}

} // namespace qel::zus
