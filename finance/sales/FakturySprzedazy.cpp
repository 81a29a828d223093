/*
 * Supplies the sales invoice form with fixed tables and with decisions computed from the values
 * handed in, keeping no changing state between calls. The five names StanyFakturySprzedazy
 * computes are also words in the state texts of kAkcje, so a rename must be made in both places.
 * The menu and the hidden list refer to kAkcje by action name. Only the prepayment totals and the
 * contract lookup read data, both through the system module they are given.
 */
#include "FakturySprzedazy.h"

#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "dSystem.h"
#include "dUmowyStale.h"

namespace qel {

namespace {

// These macros are joined to neighbouring literals by plain string concatenation. The leading
// space in additions such as " JESTNFZ" is what keeps two words apart; without it they would fuse
// into one unknown word.
#define NFZPLIK "JESTDEFINICJA JESTDOKUMENT !EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE JESTSPECYFIKACJA"
#define GENERATOR "JESTDEFINICJA !BLOKADAREJESTRU !EDIT !SEEKING !DRUKOWANIEPARAGONU !KOPIOWANIE"
// Shared by the line actions: a word added here changes the three e-payment actions built on
// EPLATNOSC and actEdycjaSpecyfikacjiDostepna together.
#define LINIA                                                                                                         \
    "JESTDOKUMENT JESTSPECYFIKACJA !POZYCJAORYGINALU !TYLKODOODCZYTU !JESTKOREKTADODOKUMENTU !BLOKADAFAKTURYNFZ "    \
    "!EDYCJADOKUMENTU !EDYCJAPOZYCJI !JESTXML !DRUKOWANIEPARAGONU !KOPIOWANIE"
#define EPLATNOSC LINIA " JESTPACJENT SADANEPACJENTA"
#define GENEROWANIE "!SEEKING JESTDEFINICJA !JESTDOKUMENT !BLOKADAREJESTRU !TYLKODOODCZYTU !EDIT"

// Each row holds the action's name, its caption, its state words and its right words. The last two
// rows have no caption and carry a closing true, as they steer controls instead of standing for a
// command. Names must stay unique, because the lookup by name stops at the first match.
const std::vector<AkcjaSzablonuFaktur> kAkcje = {
    {"actDrukuj", "Drukuj dokument", "JESTDOKUMENT !EDIT !DRUKOWANIEPARAGONU", ""},
    {"actAkceptacja", "Akceptacja",
     "JESTDOKUMENT !TYLKODOODCZYTU !EDIT !SEEKING !ZATWIERDZONY DOZATWIERDZENIA !DRUKOWANIEPARAGONU",
     "NEW AKCEPTACJA"},
    {"actDrukParagonu", "Drukuj paragon",
     "JESTDOKUMENT !KOREKTA !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !EDYCJAPOZYCJI !EDYCJAZEWNETRZNA "
     "!EDYCJADOKUMENTU !DRUKOWANIEPARAGONU SAWARTOSCI",
     "EDIT DODEDIT"},
    {"actParagonWycofanie", "Wycofanie błędnego paragonu",
     "JESTDOKUMENT !TYLKODOODCZYTU JESTPARAGON !EDYCJAZEWNETRZNA !EDIT !DRUKOWANIEPARAGONU BLEDNYPARAGON",
     "EDIT DODEDIT"},
    {"actZmianaOdbiorcy", "Zamiana odbiorcy : osoba <-> firma",
     "JESTDOKUMENT !TYLKODOODCZYTU JESTPARAGON !EDYCJAZEWNETRZNA !EDIT !DRUKOWANIEPARAGONU", "EDIT DODEDIT"},
    {"actZestawieniaSprzedazy", "Zestawienia sprzedaży", "!EDIT !DRUKOWANIEPARAGONU", ""},
    {"actFakturyNFZ", "Utwórz dane faktury NFZ", GENERATOR, "NEW DODNEW"},
    {"actKorektyFakturNFZ", "Utwórz dane faktury korygującej NFZ", GENERATOR, "NEW DODNEW"},
    {"actZapiszDoXMLNFZ", "Zapisz do pliku XML dla NFZ (REF)", NFZPLIK " JESTNFZ", "DODNEW"},
    {"actZapiszDoXMLFaktureNFZ", "Zapisz do pliku fakturę elektroniczną dla NFZ ", NFZPLIK " JESTNFZ", "DODNEW"},
    {"actZapiszDoXMLFaktureNFZPodpisana", "Zapisz do pliku podpisaną fakturę elektroniczną dla NFZ (bez xAdES) ",
     NFZPLIK " JESTNFZ", "DODNEW"},
    {"actZapiszDoXMLFaktureNFZPodpisanaxAdES", "Zapisz do pliku podpisaną fakturę elektroniczną dla NFZ",
     NFZPLIK " JESTNFZ", "DODNEW"},
    {"actWycofanieXML", "Wycofanie informacji o wysłaniu do pliku XML", NFZPLIK " JESTXML", "DODNEW"},
    {"actWykazSwiadczen", "Wykaz rozliczonych świadczeń faktury", NFZPLIK " JESTNFZ", ""},
    {"actWykazSwiadczenProdukt", "Wykaz rozliczonych świadczeń dla wybranego produktu", NFZPLIK " JESTNFZ", ""},
    {"actGenerowanieFaktur", "Utwórz faktury wg umów stałych", GENEROWANIE, ""},
    {"actGenerowanieFaktInternet", "Utwórz faktury wg wpłat pacjentów z Internetu", GENEROWANIE, ""},
    {"AkcZaliczki", "Z faktury zaliczkowej",
     "JESTDOKUMENT !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE",
     "EDIT DODEDIT"},
    {"actENowe", "Nowa e-płatność", EPLATNOSC " JESTCENNIK JESTCENA SAWARTOSCI !JESTEROZLICZENIE", "EDIT DODEDIT"},
    {"actEPobranie", "Pobranie e-płatności", EPLATNOSC " !JESTEROZLICZENIE", "EDIT DODEDIT"},
    {"actEUsun", "Usuń e-płatność", EPLATNOSC " JESTEROZLICZENIE", "EDIT DODEDIT"},
    {"actERozliczenie", "Zarejestrowanie e-płatności",
     "JESTDOKUMENT !EDYCJADOKUMENTU !EDYCJAPOZYCJI JESTPACJENT SADANEPACJENTA", "EDIT DODEDIT EROZLICZENIE"},
    {"actUmowaZFirma", "Umowa z firmą", "JESTFIRMA !EDIT", "EDIT"},
    // Control-enabling actions of the lines.
    {"actEdycjaSpecyfikacjiDostepna", "", LINIA, "EDIT DODEDIT", true},
    {"actEdycjaCennikaDostepna", "",
     "JESTDOKUMENT JESTSPECYFIKACJA !POZYCJAORYGINALU !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU "
     "!AUTOMATSPECYFIKACJI !EDYCJADOKUMENTU !EDYCJAPOZYCJI !JESTXML !DRUKOWANIEPARAGONU !KOPIOWANIE CENYDOSTEPNE "
     "!ROZLICZENIEZALICZKI !JESTECENNIK",
     "EDIT DODEDIT", true},
};

#undef NFZPLIK
#undef GENERATOR
#undef LINIA
#undef EPLATNOSC
#undef GENEROWANIE

// Entries other than the three marks must match a name in kAkcje exactly, including the "Akc"
// prefix of AkcZaliczki.
const std::vector<std::string> kMenu = {
    "NFZ>", "actFakturyNFZ", "actKorektyFakturNFZ", "-", "actZapiszDoXMLNFZ", "actZapiszDoXMLFaktureNFZ",
    "actZapiszDoXMLFaktureNFZPodpisana", "actZapiszDoXMLFaktureNFZPodpisanaxAdES", "actWycofanieXML", "-",
    "actWykazSwiadczen", "actWykazSwiadczenProdukt", "<", "actUmowaZFirma", "actGenerowanieFaktur",
    "actGenerowanieFaktInternet", "actDrukParagonu", "actParagonWycofanie", "actZmianaOdbiorcy", "AkcZaliczki",
    "actZestawieniaSprzedazy", "-"};

// These names also stand in kMenu, so whoever builds the menu has to consult both lists.
const std::vector<std::string> kUkryte = {"actZapiszDoXMLFaktureNFZPodpisana", "actWykazSwiadczen",
                                          "actWykazSwiadczenProdukt", "actGenerowanieFaktur",
                                          "actGenerowanieFaktInternet"};

// SUM over no rows gives NULL in SQL, which has to count as 0.00 for the subtractions in
// ZaliczkiKontrahentaFaktury.
Decimal Kwota(const Variant& v)
{
    return v.IsNull() ? Decimal(0, 2) : v.AsDecimal(2);
}

} // namespace

const std::vector<AkcjaSzablonuFaktur>& AkcjeFakturySprzedazy() { return kAkcje; }

// The comparison is case-sensitive. The pointer leads into the constant table, so the caller must
// not free it, and it is nullptr for an unknown name.
const AkcjaSzablonuFaktur* AkcjaFakturySprzedazyWgNazwy(const std::string& nazwa)
{
    for (const AkcjaSzablonuFaktur& a : kAkcje)
        if (nazwa == a.Nazwa)
            return &a;
    return nullptr;
}

const std::vector<std::string>& MenuFakturySprzedazy() { return kMenu; }

const std::vector<std::string>& UkryteAkcjeFakturySprzedazy() { return kUkryte; }

// The result holds all five names, false ones included, so a reader can tell a false state from a
// name not computed here.
std::map<std::string, bool> StanyFakturySprzedazy(const MigawkaFakturySprzedazy& m)
{
    // A line counts only together with a document, so line values left in the snapshot cannot
    // raise a state once JestDokument is false.
    const bool d = m.JestDokument, l = m.JestDokument && m.JestLinia;
    // CENNIK -1 has two meanings, told apart by the register: on a "ZAL" register it marks a
    // prepayment line, elsewhere the deduction of one, and only the latter raises
    // ROZLICZENIEZALICZKI. For PARAGON only a negative value means a failed receipt; 0 does not.
    return {
        {"JESTNFZ", d && m.UmowaNfz > 0},
        {"BLOKADAFAKTURYNFZ", l && Trim(m.AutomatLinii) == "T" && !m.ZmianyFakturNFZ},
        {"JESTXML", d && Trim(m.WyslanoXml) == "T"},
        {"ROZLICZENIEZALICZKI", l && !m.Zaliczkowy && m.CennikLinii == -1},
        {"BLEDNYPARAGON", d && m.Paragon < 0},
    };
}

std::string RodzajeWydrukuFaktury(bool menuNfz)
{
    // The types are joined by semicolons without a trailing one, which is why the NFZ part begins
    // with its own.
    std::string r = "FKF;FKO;KFF;KFO;ZAL;ZL1";
    if (menuNfz)
        r += ";SWF;SWK;KPF;KPK";
    return r;
}

FlagiSplitPayment FlagiSplitFaktury(std::int64_t firma, const Decimal& razem, const Decimal& prog,
                                    const std::string& fraSplitPayment)
{
    if (firma <= 0)
        return {};
    // The threshold itself counts as reached: with prog 1000.00 a total of 1000.00 sets the amount
    // flag and 999.99 does not. The split flag depends on the header's mark alone, so it can be
    // set below the threshold.
    return {!(razem < prog), Trim(fraSplitPayment) == "T"};
}

// A slash would be read as a folder separator in the path. "FRA_" with "12/A/5" gives
// "FRA_12_A_5.xml".
std::string NazwaPlikuNFZ(const std::string& prefiks, const std::string& opisDokumentu)
{
    std::string opis = opisDokumentu;
    for (char& c : opis)
        if (c == '/')
            c = '_';
    return prefiks + opis + ".xml";
}

// Like the lists below, built once on the first call and returned by reference, with entries in
// the form code=text.
const std::vector<std::string>& KlasyfikacjaJPK()
{
    static const std::vector<std::string> k = {
        "SW=SW - nieaktualne", "EE=EE - nieaktualne", "WSTO_EE=WSTO_EE", "IED=IED", "TP=TP",
        "TT_WNT=TT_WNT", "TT_D=TT_D", "MR_T=MR_T", "MR_UZ=MR_UZ", "I_42=I_42", "I_63=I_63", "B_SPV=B_SPV",
        "B_SPV_DOSTAWA=B_SPV_DOSTAWA", "B_MPV_PROWIZJA=B_SPV_PROWIZJA"};
    return k;
}

const std::vector<std::string>& KlasyfikacjaGTU()
{
    static const std::vector<std::string> k = [] {
        std::vector<std::string> w;
        // Numbers below 10 get a leading zero, so 9 gives "GTU_09" and 10 gives "GTU_10". Unlike
        // the neighbouring lists, these entries have no "=" part.
        for (int i = 1; i <= 13; ++i)
            w.push_back(std::string("GTU_") + (i < 10 ? "0" : "") + std::to_string(i));
        return w;
    }();
    return k;
}

const std::vector<std::string>& KlasyfikacjaEksportu()
{
    // The closing "=" is an entry with neither code nor text.
    static const std::vector<std::string> k = {
        "K_22=Export towarów w rozumieniu art. 2 pkt 8 ustawy (domyślnie)",
        "K_11=Export towarów i usług art. 86 ust. 8 pkt 1 ustawy lub art. 87 ust. 5 ustawy",
        "K_12=Świadczenie usług, o których mowa w art. 100 ust. 1 pkt 4 ustawy", "="};
    return k;
}

const std::vector<std::string>& TypyDokumentuJPK()
{
    static const std::vector<std::string> k = {"RO=Dokument zbiorczy wewnętrzny z kas rejestrujących",
                                               "WEW=Dokument wewnętrzny",
                                               "FP=w przypadku faktury, o której mowa w art. 109 ust. 3d ustawy"};
    return k;
}

const std::vector<std::string>& RodzajeKapitacji()
{
    static const std::vector<std::string> k = {"T=Tak", "N=Nie", "P=Transport POZ", "R=Ryczałt"};
    return k;
}

const std::vector<std::string>& OznaczeniaDlaUrzedu()
{
    static const std::vector<std::string> k = {"FP=VAT należny", "FO=VAT odwrócony"};
    return k;
}

// Any difference counts, so deductions above the prepaid amount also give true, not only an
// unsettled remainder.
bool ZaliczkiKontrahenta::Nierozliczone() const
{
    return !Decimal::Difference(Rozliczono, Wplacono, 2).IsZero();
}

ZaliczkiKontrahenta ZaliczkiKontrahentaFaktury(TdmSystem& system, std::int64_t firma, std::int64_t pacjent)
{
    ZaliczkiKontrahenta z;
    if (firma <= 0 && pacjent <= 0)
        return z;
    // Only this column name, one of two literals, is put into the SQL text; the key itself goes in
    // as a parameter.
    const char* kto = pacjent > 0 ? "D.PACJENT" : "D.FIRMA";
    const Variant klucz(pacjent > 0 ? pacjent : firma);
    TQelClientDataSet q;
    q.SetProvider(&system.GeneralProvider());
    // The subject's prepayment lines: on its documents of registers of
    // sub-kind "ZAL" of the document's own year.
    const std::string zaliczkowe = std::string(
                                       "FROM SPECYFIKACJAFAKTURY S JOIN DOKUMENTYKSIEGOWE D ON D.KLUCZ = S.DOKUMENT "
                                       "JOIN DEFINICJEDOKKSIEGOWYCH F ON F.KLUCZ = D.DEFINICJA AND F.ROK = D.ROK "
                                       "WHERE ") +
                                   kto + " = ? AND TRIM(F.PODRODZAJ) = 'ZAL' AND S.CENNIK = -1";
    // Every statement built below contains the shared fragment exactly once and so has one
    // placeholder, matching the single key passed here.
    const auto suma = [&](const std::string& sql) { return Kwota(FirstValue(q, sql, {klucz})); };
    const Decimal bezOryginalu = suma("SELECT SUM(S.BRUTTO) " + zaliczkowe + " AND COALESCE(S.LPORYGINALU, 0) = 0");
    const Decimal zOryginalem = suma("SELECT SUM(S.BRUTTO) " + zaliczkowe + " AND COALESCE(S.LPORYGINALU, 0) <> 0");
    z.Wplacono = Decimal::Difference(bezOryginalu, zOryginalem, 2);
    // The lines of any invoice that refer to those prepayment lines.
    const std::string odliczenia = "FROM SPECYFIKACJAFAKTURY R WHERE EXISTS (SELECT 1 " + zaliczkowe +
                                   " AND S.DOKUMENT = R.FRA_ZAL AND S.LP = R.LP_ZAL)";
    const Decimal rZOryginalem = suma("SELECT SUM(R.BRUTTO) " + odliczenia + " AND COALESCE(R.LPORYGINALU, 0) <> 0");
    const Decimal rBezOryginalu = suma("SELECT SUM(R.BRUTTO) " + odliczenia + " AND COALESCE(R.LPORYGINALU, 0) = 0");
    // The order is the reverse of the one for Wplacono because deductions carry a negative gross.
    // A single deduction of -80 gives 0 - (-80) = 80, which can then be compared directly with the
    // prepaid amount.
    z.Rozliczono = Decimal::Difference(rZOryginalem, rBezOryginalu, 2);
    return z;
}

std::optional<UmowaFirmyNaDzien> UmowaFirmyWaznaNaDzien(TdmSystem& system, std::int64_t firma, TDateTime dzien)
{
    if (firma <= 0)
        return std::nullopt;
    // The contracts as the contract view lists them for the day.
    TdmUmowyStale umowy(system);
    umowy.UmowyFirmyNaDzienOtwarcie(firma, dzien);
    std::optional<UmowaFirmyNaDzien> w;
    if (umowy.UmowyStale.Active() && !umowy.UmowyStale.IsEmpty()) {
        umowy.UmowyStale.First();
        // Both keys are copied out before the dataset is closed; of several valid contracts the
        // first listed is taken.
        w = UmowaFirmyNaDzien{FieldInt(umowy.UmowyStale, "KLUCZ"), FieldInt(umowy.UmowyStale, "WERSJA")};
    }
    umowy.UmowyStale.Close();
    return w;
}

// Remarks of blanks alone count as empty and are replaced; other remarks come back untrimmed.
std::string UwagiPoZamianieOdbiorcy(const std::string& uwagi, const std::string& opisOsoby)
{
    if (!Trim(uwagi).empty())
        return uwagi;
    return "Faktura dla : " + opisOsoby;
}

} // namespace qel
