/*
 * Writes the accounting dictionaries and one year's document definitions, each a header with
 * posting lines. Account symbols are first turned into key strings by walking the year's chart of
 * accounts, and those strings go into the headers and lines. Adding a header returns its key,
 * which its lines need, so a header comes before its lines. Dictionaries are filled section by
 * section where absent, while definitions are written only for a year that has none. Register
 * rights are derived from the stored definitions and so come last.
 */
#include "UpdaterDemoDefinicje.h"

#include "QelParamList.h"
#include "QelSalda.h"
#include "QelText.h"

#include <string>
#include <utility>
#include <vector>

namespace qel {

namespace {

// Holds the transaction and the year which the lookups and inserts share. The transaction is kept
// by reference and must outlive the object.
struct Definicje {
    Transaction& tr;
    int rok;

    // The key string of an account given by its symbols from the synthetic
    // account down ("100", "1"); empty when the chart lacks it.
    std::string Konto(const std::vector<std::string>& symbole)
    {
        // Keys are joined with a semicolon before, between and after them. Two levels give two
        // keys between three semicolons.
        std::string klucze = ";";
        // The root of the year's own chart: the component of type P with no financial entity,
        // stored as NULL or 0. Its year is the third parameter of the first lookup below.
        std::string nadrzedny = "(SELECT R.KLUCZ FROM SKLADNIKIKONT R WHERE R.ROK = ? AND R.TYP = 'P' AND "
                                "(R.PODMIOT_FINANSOWY IS NULL OR R.PODMIOT_FINANSOWY = 0))";
        Variant poprzedni;
        for (const std::string& s : symbole) {
            // The first symbol is sought directly under the root, each later one under the
            // component found before. The same symbol under another parent is therefore not taken:
            // for "100", "1" only the "1" below 100 counts.
            const Variant v =
                poprzedni.IsNull()
                    ? QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM SKLADNIKIKONT WHERE ROK = ? AND SYMBOL = ? AND "
                                     "NADRZEDNY = " + nadrzedny,
                                 {Variant(rok), Variant(s), Variant(rok)})
                    : QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM SKLADNIKIKONT WHERE ROK = ? AND SYMBOL = ? AND "
                                     "NADRZEDNY = ?",
                                 {Variant(rok), Variant(s), poprzedni});
            // One missing level gives an empty string, not a partial path that would point to a
            // higher account.
            if (v.IsNull())
                return {};
            klucze += KluczSkladnika(v.AsInteger()) + ";";
            poprzedni = v;
        }
        return klucze;
    }

    // Filled by position, so the order of the fields matters to each call of Dodaj. For the
    // pointer fields nullptr is stored as NULL and "" as an empty text, while an empty std::string
    // is stored as NULL.
    struct Definicja {
        const char *typ, *rodzaj, *podRodzaj, *nazwa;
        std::string klucze, szablon;
        const char *typDotyczy, *strona;
        std::string kluczeVat;
        const char* odejmowacVat;
        std::string dane;
    };
    // Keys are counted within the year and begin at 1 in an empty one, so a definition is
    // identified by key and year together. The returned key is what Linia takes as its definition.
    int Dodaj(const Definicja& d)
    {
        const int klucz = static_cast<int>(
            QueryValue(tr, "SELECT COALESCE(MAX(KLUCZ), 0) + 1 FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ?",
                       {Variant(rok)})
                .AsInteger());
        auto t = [](const std::string& s) { return s.empty() ? Variant() : Variant(s); };
        auto c = [](const char* s) { return s ? Variant(std::string(s)) : Variant(); };
        ExecuteSql(tr,
                   "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, KLUCZE, SZABLON, "
                   "TYPDOTYCZY, STRONA, KLUCZE_VAT, ODEJMOWAC_VAT, DANE, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(klucz), Variant(rok), c(d.typ), c(d.rodzaj), c(d.podRodzaj), c(d.nazwa), t(d.klucze),
                    t(d.szablon), c(d.typDotyczy), c(d.strona), t(d.kluczeVat), c(d.odejmowacVat), t(d.dane)});
        return klucz;
    }
    // Line keys are counted over all years, unlike those of the headers. The order within an
    // operation is given by lp. An empty klucze is stored as an empty text here, not as NULL, so a
    // line whose account is missing from the chart is still written.
    void Linia(int definicja, const char* ident, int lp, const std::string& klucze, const std::string& szablon,
               const char* typDotyczy, const char* strona, const char* opis, const std::string& dane)
    {
        const int klucz = static_cast<int>(
            QueryValue(tr, "SELECT COALESCE(MAX(KLUCZ), 0) + 1 FROM POZDEFINICJIDOKKSIEGOWYCH").AsInteger());
        ExecuteSql(tr,
                   "INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, IDENT, OPERACJA, KLUCZE, "
                   "SZABLON, TYPDOTYCZY, STRONA, OPIS, DANE) VALUES (?, ?, ?, ?, ?, 'Ksg', ?, ?, ?, ?, ?, ?)",
                   {Variant(klucz), Variant(definicja), Variant(rok), Variant(lp), Variant(std::string(ident)),
                    Variant(klucze), Variant(szablon), typDotyczy ? Variant(std::string(typDotyczy)) : Variant(),
                    Variant(std::string(strona)), Variant(std::string(opis)), Variant(dane)});
    }
};

void Slownik(TQelParamList& lists, const std::string& sekcja,
             const std::vector<std::pair<const char*, const char*>>& linie)
{
    // A section that exists is left whole, even if it lacks some of these codes, so the
    // installation's own entries are never mixed with the demo's.
    if (lists.FindSection(sekcja))
        return;
    for (const auto& [kod, tekst] : linie)
        lists.WriteAsString(sekcja, kod, tekst);
}

} // namespace

namespace {

// The drug kit's issue: the unit's costs against the kit's drugs at the
// issue's net value, the unit's share given by the expression APTECZKA
// (the whole of it); no payer filter.
void DrugKitDefinition(Definicje& d, const std::string& koszty, const std::string& leki)
{
    const int rw = d.Dodaj({"E", "RW", "PLP", "Rozchód leków z apteczki", "", "", "M", "W", "", nullptr,
                            "[Domyslne]\r\nTypDotyczy=M\r\n"});
    // Both lines take the same amount, _DN-, on opposite sides, which keeps the posting balanced
    // while APTECZKA gives the whole of it.
    d.Linia(rw, "A", 1, koszty, "501-M", "M", "W", "Koszty ośrodka",
            "[Dekretacja]\r\nKwota=_DN-\r\nZnak=+\r\nProcZWyr=APTECZKA\r\n");
    d.Linia(rw, "A", 2, leki, "401-1", nullptr, "M", "Zużycie leków apteczki",
            "[Dekretacja]\r\nKwota=_DN-\r\nZnak=+\r\n");
}

} // namespace

// After this call the year has a definition, so a later AddDemoDocumentDefinitions for the same
// year would write its dictionaries and nothing more.
void AddDemoDrugKitDefinition(Transaction& tr, int year)
{
    if (!QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ?", {Variant(year)}).IsNull())
        return;
    Definicje d{tr, year};
    DrugKitDefinition(d, d.Konto({"501"}), d.Konto({"401", "1"}));
}

// The chart of accounts of the year must exist first, as Konto reads it. The dictionaries are
// stored even if the year already has definitions.
void AddDemoDocumentDefinitions(Transaction& tr, int year)
{
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    Slownik(lists, "TypyDokumentowKsiegowych",
            {{"B", "Wyciąg bankowy"}, {"C", "Operacja kasowa lub bankowa"}, {"E", "Dokument magazynowy"},
             {"F", "Faktura sprzedaży"}, {"K", "Raport kasowy"}, {"P", "Polecenie księgowania"},
             {"R", "Rejestr VAT"}, {"Z", "Faktura zakupu"}});
    Slownik(lists, "RozliczenieVat", {{"B", "Bez rozliczenia VAT"}, {"O", "Rozliczenie VAT"}});
    Slownik(lists, "VatDlaUrzedu", {{"S", "Sprzedaż krajowa"}, {"Z", "Zakupy pozostałe"}, {"T", "Środki trwałe"}});
    Slownik(lists, "TypyPlatnosci", {{"G", "Gotówka"}, {"P", "Przelew"}, {"K", "Karta płatnicza"}});
    // Where an invoice's payment term counts from, the currencies and the
    // documents' additional classification.
    Slownik(lists, "TypyTerminowPlatnosci", {{"W", "od daty wystawienia"}, {"O", "od daty otrzymania"}});
    Slownik(lists, "WLT_KRAJ", {{"PLN", "złoty polski"}, {"EUR", "euro"}, {"USD", "dolar amerykański"}});
    Slownik(lists, "KlasyfikacjaDokumentowFinansowych", {{"1", "Do wyjaśnienia"}, {"2", "Zweryfikowany"}});
    // The clinic's bank account an invoice names, and the forms sets of the procedures.
    Slownik(lists, "Banki", {{"60102010260000042270201111", "Bank Przykładowy S.A."}});
    Slownik(lists, "ZestawyFormatek",
            {{"STD", "Formatki standardowe"}, {"BADANIE", "Badanie ogólne"}, {"PACJENT", "Dane stałe pacjenta"}});
    // The groups of the data-entry forms' fields.
    Slownik(lists, "GrupyPojec", {{"O", "Ogólne"}, {"W", "Wywiad"}, {"B", "Badanie przedmiotowe"}});
    // The year is part of the section's name, such as "2026:ProcentyVat", so each year keeps its
    // own list of rates.
    Slownik(lists, std::to_string(year) + ":ProcentyVat",
            {{"A", "23"}, {"B", "8"}, {"C", "5"}, {"D", "0"}, {"E", "zw"}});
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});

    // Keeps a second run from adding the same definitions again. It also means that the keys below
    // begin at 1: the drug kit gets 1, the sales register 2, the prepayments 3.
    if (!QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ?", {Variant(year)}).IsNull())
        return;
    Definicje d{tr, year};
    const std::string kasa = d.Konto({"100", "1"}), bank = d.Konto({"130", "1"});
    const std::string odbiorcy = d.Konto({"201"}), dostawcy = d.Konto({"202"}), vat = d.Konto({"229", "2"});
    const std::string leki = d.Konto({"401", "1"}), koszty = d.Konto({"501"}), przychody = d.Konto({"701"});
    const std::string uslugi = d.Konto({"402"});

    DrugKitDefinition(d, koszty, leki);

    // The header puts the customer's account on side W and the two lines put revenue and VAT on
    // side M. The codes in the settings are those of the dictionaries above: O in RozliczenieVat,
    // P in TypyPlatnosci and, in the VAT line, S in VatDlaUrzedu.
    const int fs = d.Dodaj({"F", "FS", "SSS", "Rejestr sprzedaży", odbiorcy, "201-K", "K", "W", vat, nullptr,
                            "[Domyslne]\r\nRozliczenieVat=O\r\nSymbolDowodu=O\r\n[Ogolne]\r\nTerminPlatnosci=14\r\n"
                            "TypPlatnosci=P\r\n[RodzajeFaktur]\r\nFV=Faktura VAT\r\nRA=Rachunek\r\n"
                            // A receipt printer the workstation does not have: the invoices show
                            // the receipt controls, printing one tells the printer is unavailable.
                            "[Fiskal]\r\nTyp=DF300\r\nPort=COM8\r\n"});
    d.Linia(fs, "A", 1, przychody, "701", nullptr, "M", "Przychody ze sprzedaży", "[Dekretacja]\r\nKwota=N\r\n");
    d.Linia(fs, "A", 2, vat, "229-2", nullptr, "M", "VAT należny", "[Dekretacja]\r\nKwota=V\r\nDlaUrzedu=S\r\n");

    // Prepayment invoices of persons: the amount prepaid is their line of price list -1, which a final
    // invoice deducts ("Z faktury zaliczkowej").
    const int zal = d.Dodaj({"F", "FZL", "ZAL", "Rejestr zaliczek", odbiorcy, "201-K", "C", "W", vat, nullptr,
                             "[Domyslne]\r\nRozliczenieVat=O\r\nSymbolDowodu=O\r\n[Ogolne]\r\nTypPlatnosci=G\r\n"});
    d.Linia(zal, "A", 1, przychody, "701", nullptr, "M", "Przychody ze sprzedaży", "[Dekretacja]\r\nKwota=N\r\n");
    d.Linia(zal, "A", 2, vat, "229-2", nullptr, "M", "VAT należny", "[Dekretacja]\r\nKwota=V\r\nDlaUrzedu=S\r\n");

    // The sales register mirrored: the supplier's account is on side M, the costs and the VAT on
    // side W, and the VAT line uses code Z of VatDlaUrzedu.
    const int fz = d.Dodaj({"Z", "FZ", "ZAK", "Rejestr zakupów", dostawcy, "202-K", "K", "M", vat, nullptr,
                            "[Domyslne]\r\nRozliczenieVat=O\r\n[Ogolne]\r\nTerminPlatnosci=30\r\nTypPlatnosci=P\r\n"});
    d.Linia(fz, "A", 1, uslugi, "402-?", nullptr, "W", "Usługi obce", "[Dekretacja]\r\nKwota=N\r\n");
    d.Linia(fz, "A", 2, vat, "229-2", nullptr, "W", "VAT naliczony", "[Dekretacja]\r\nKwota=V\r\nDlaUrzedu=Z\r\n");

    // The cash report and its receipts (VAT taken off the cash) and payments.
    const int kr = d.Dodaj({"K", "KR", "", "Raport kasowy", kasa, "100-1", "", "W", vat, "T",
                            "[Domyslne]\r\nNumeracjaKpKw=T\r\n[Blokada]\r\nKwota=T\r\n"});
    // Two lines with the same identifier KP make one operation, ordered by 1 and 2.
    d.Linia(kr, "KP", 1, przychody, "701", nullptr, "M", "Wpłata za usługi", "[Dekretacja]\r\nKwota=N\r\n");
    d.Linia(kr, "KP", 2, vat, "229-2", nullptr, "M", "VAT od wpłaty", "[Dekretacja]\r\nKwota=V\r\n");
    // Payments have a definition of their own, of type C, and are not lines of the cash report. It
    // names no account in its header, only in its line.
    const int kw = d.Dodaj({"C", "_KK", "", "Wypłata z kasy", "", "", "", "M", "", "N", ""});
    d.Linia(kw, "KW", 1, uslugi, "402-?", nullptr, "W", "Wypłata na usługi", "[Dekretacja]\r\nKwota=B\r\n");

    const int wb = d.Dodaj({"B", "WB", "", "Wyciąg bankowy", bank, "130-1", "", "W", "", "N", ""});
    d.Linia(wb, "WB", 1, odbiorcy, "201-K", "K", "M", "Wpłata od odbiorcy", "[Dekretacja]\r\nKwota=B\r\n");

    // This definition has no lines and no accounts, so its returned key is not needed.
    d.Dodaj({"P", "PK", "", "Polecenie księgowania", "", "", "", "", "", nullptr, ""});
}

// Run it after the definitions of the year are stored, because the rights are made from those
// rows: key 2 gives REJESTR_2. A definition added later gets no right from this call. Rights
// already there are not checked, so call it once for a person and a year.
void GrantDemoRegisterRights(Transaction& tr, int person, int year)
{
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) SELECT DISTINCT CAST(? AS INTEGER), 'O', 'F', 0, 'REJESTRY', 'REJESTR_' || KLUCZ, 'NEW', 1, "
               "CURRENT_TIMESTAMP FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND (PODMIOT_FINANSOWY IS NULL OR "
               "PODMIOT_FINANSOWY = 0)",
               {Variant(person), Variant(year)});
}

} // namespace qel
