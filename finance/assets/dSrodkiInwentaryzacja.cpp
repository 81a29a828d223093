// The stocktaking of the register: a stocktaking of one unit and month
// (InwentaryzacjaSrodkow) with its items (PozycjeInwSrodkow), one per asset
// counted or per object found that is not on record. Stocktaking changes
// nothing in the register itself.
#include "dSrodki.h"

#include "OpisySrodka.h"
#include "PodmiotyNazwy.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "WarunkiSrodkow.h"
#include "QelDecimal.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelText.h"

namespace qel {

namespace {

// What an item (or a settlement row) holds on record against what was found.
struct WartosciInwentaryzacji {
    // All four amounts carry two decimals. At most one of nadwyzki and niedobory is non-zero,
    // since a count is either above or below the record.
    Decimal brutto, jednostkowa, nadwyzki, niedobory;
    bool zEwidencji = false; // Wartosc_ewid is Brutto
};

// Gross is the net value plus the depreciation. For 700.00 + 300.00, 3 on record and 1 found,
// brutto is 1000.00, the exact unit value 333.3333333333 and the shortage 2 x that = 666.67.
// Multiplying the rounded 333.33 would give 666.66.
WartosciInwentaryzacji WartosciZEwidencji(const Decimal& wartosc, const Decimal& amortyzacja, std::int64_t ewidencja,
                                      std::int64_t ilosc)
{
    WartosciInwentaryzacji w;
    w.brutto = Decimal::Sum(wartosc, amortyzacja, 2);
    // The unit value is kept exact enough for the products, each rounded to 2.
    const Decimal jednostkowa =
        ewidencja == 0 ? Decimal(0, 10) : Decimal::Quotient(w.brutto, Decimal(ewidencja, 0), 10);
    // The rounded unit value is for display; the products below use the ten-decimal local of the
    // same name.
    w.jednostkowa = jednostkowa.Rescaled(2);
    // Positive means more found than recorded. With nothing on record there is no unit value to
    // multiply, so the whole gross becomes the surplus; with 4 on record, 5 found and a gross of
    // 1000.00 the surplus is 250.00.
    const std::int64_t roznica = ilosc - ewidencja;
    w.nadwyzki = Decimal(0, 2);
    w.niedobory = Decimal(0, 2);
    if (roznica > 0)
        w.nadwyzki = ewidencja < 1 ? w.brutto : Decimal::Product(Decimal(roznica, 0), jednostkowa, 2);
    else if (roznica < 0)
        w.niedobory = Decimal::Product(Decimal(-roznica, 0), jednostkowa, 2);
    w.zEwidencji = ewidencja >= 1;
    return w;
}

// NR_DOKUM without its leading blanks, "/" (kind "/"), month "/" year.
std::string OpisInwentaryzacji(TQelFields& pola)
{
    // A stocktaking may have no kind, and its part is then dropped with its slash: number 7 of
    // March 2024 reads "7/S/3/2024" or "7/3/2024". The month is not zero-padded.
    const std::string typ = Trim(pola.TextOf("TYPSRODKOW"));
    return Trim(pola.TextOf("NR_DOKUM")) + "/" + (typ.empty() ? "" : typ + "/") +
           std::to_string(pola.IntOf("MIESIAC")) + "/" + std::to_string(pola.IntOf("ROK"));
}

// Amounts become double here, at the last step, after all arithmetic and rounding has been done in
// Decimal.
void UstawKwote(TQelFields& pola, const char* pole, const Decimal& kwota)
{
    pola.FieldByName(pole).SetAsVariant(Variant(kwota.ToDouble()));
}

// The settlement: every asset with its catalogue item, unit and person, set
// beside its stocktaking item of the month given by the first two values.
// (The catalogue item and unit are joined after the full join: joined
// before it, the engine reads the whole left side again for each item.)
constexpr const char* kRozliczenie =
    "SELECT I.Klucz AS I_Klucz, I.Grupa, I.Symbol, I.Nazwa, I.Producent, I.Opis, I.Sww, S.*, "
    "Z.Nazwa AS Z_Nazwa, O.Nazwisko, O.Imie, INW.Rok, INW.Miesiac, INW.Nr_dokum, INW.Data_wyst, "
    "ZI.Nazwa AS Nazwa_inw, INW.Zaklad AS IN_Zaklad, INW.TYPSRODKOW, PI.Dokument, PI.Pozycja, "
    "PI.SrodekWEwidencji, PI.InnySrodek, PI.Ilosc AS ILOSC_1, PI.Wartosc, PI.Amortyzacja AS AMORTYZACJA_1, "
    "PI.Nr_inwent AS NR_INWENT_1, PI.Ewidencja "
    "FROM SrodkiTrwale S "
    "FULL OUTER JOIN (PozycjeInwSrodkow PI JOIN InwentaryzacjaSrodkow INW ON INW.Klucz = PI.Dokument "
    "AND INW.Rok = ? AND INW.Miesiac = ? JOIN Zaklady ZI ON ZI.Klucz = INW.Zaklad) "
    "ON PI.SrodekWEwidencji = S.Klucz "
    "LEFT JOIN Indeks I ON I.Klucz = S.Srodek LEFT JOIN Zaklady Z ON Z.Klucz = S.Zaklad "
    "LEFT JOIN Osoby O ON O.Klucz = S.Odpowiedzialny ";

} // namespace

// Declares the calculated fields of the three datasets and hooks up their handlers. The checks in
// BeforePost therefore run inside the Post calls of the save methods further down, under the locks
// those methods have taken.
void TdmSrodki::PrzygotujInwentaryzacje()
{
    TQelClientDataSet& h = Inwentaryzacja;
    TQelClientDataSet& p = PozycjeInwent;
    // The number is stored right-aligned.
    h.DisableStringTrim = true;
    h.AddField("OpisZakladu", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    h.AddField("OpisDokumentu", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    h.OnCalcFields = [this](TQelFields& pola) {
        pola.FieldByName("OpisZakladu")
            .SetAsVariant(Variant(NazwaPodmiotuWZapytaniu(calcQuery_, "M", pola.IntOf("ZAKLAD"))));
        pola.FieldByName("OpisDokumentu").SetAsVariant(Variant(OpisInwentaryzacji(pola)));
    };
    h.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemInwentaryzacji(ds); };
    // The items are removed by a direct statement as soon as Delete is called on the stocktaking,
    // while the header row itself waits for ApplyUpdates. The handler needs the header still
    // current, as it takes KLUCZ from it.
    h.BeforeDelete = [this](TQelClientDataSet& ds) {
        query_.QuickExecSQL("DELETE FROM POZYCJEINWSRODKOW WHERE dokument = ?", {}, {Variant(FieldInt(ds, "KLUCZ"))});
        query_.Close();
    };

    for (const char* pole : {"Brutto", "WartoscJednostkowa", "Nadwyzki", "Niedobory", "Wartosc_ewid"})
        p.AddField(pole, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    p.OnCalcFields = [this](TQelFields& pola) { ObliczPozycjeInwent(pola); };

    TQelClientDataSet& r = RozliczenieInwent;
    DodajPolaWartosci(r);
    for (const auto& [pole, rozmiar] : {std::pair{"OpisDokumentu", 40}, std::pair{"OpisRodzaju", 60},
                                        std::pair{"OpisKlasyfikacji", 100}, std::pair{"Poziom1", 100},
                                        std::pair{"Poziom2", 100}})
        r.AddField(pole, TFieldType::ftString, rozmiar, TFieldKind::fkCalculated);
    for (const char* pole : {"Wart_srodka", "Amort_srodka", "Brutto", "Nadwyzki", "Niedobory", "Wartosc_ewid"})
        r.AddField(pole, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    r.AddField("Ewid_srodka", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    r.OnCalcFields = [this](TQelFields& pola) { ObliczRozliczenieInwent(pola); };
    r.OnFilterRecord = [this](TQelClientDataSet& ds) { return FiltrRozliczenia(ds); };
    p.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemPozycjiInwent(ds); };
    // Mode 1 keeps items whose count differs from the record, mode 2 those that agree. Other
    // values reject every row, which does not matter for 0 and below because
    // RozniceInwentaryzacyjne then switches filtering off.
    p.OnFilterRecord = [this](TQelClientDataSet& ds) {
        const bool rowne = FieldInt(ds, "ILOSC") == FieldInt(ds, "EWIDENCJA");
        return trybRoznic_ == 1 ? !rowne : trybRoznic_ == 2 ? rowne : false;
    };
}

// Works from the record values stored in the item itself, not from the asset's present state, so
// later changes in the register do not alter a past stocktaking.
void TdmSrodki::ObliczPozycjeInwent(TQelFields& pola)
{
    const WartosciInwentaryzacji w = WartosciZEwidencji(FieldDecimal(pola, "WARTOSC"), FieldDecimal(pola, "AMORTYZACJA"),
                                                    pola.IntOf("EWIDENCJA"), pola.IntOf("ILOSC"));
    UstawKwote(pola, "Brutto", w.brutto);
    UstawKwote(pola, "WartoscJednostkowa", w.jednostkowa);
    UstawKwote(pola, "Nadwyzki", w.nadwyzki);
    UstawKwote(pola, "Niedobory", w.niedobory);
    // Wartosc_ewid is left unset for an object with no recorded quantity, which tells it apart
    // from a recorded value of zero.
    if (w.zEwidencji)
        UstawKwote(pola, "Wartosc_ewid", w.brutto);
}

// ---------------------------------------------------------------------------
// Stocktakings

void TdmSrodki::InwentaryzacjaOtwarcie(std::int64_t AKlucz)
{
    // A key that is not stored yet gives two open but empty datasets; InwentaryzacjaAppend relies
    // on this.
    Otworz(Inwentaryzacja, "SELECT * FROM INWENTARYZACJASRODKOW WHERE klucz = ?", {Variant(AKlucz)});
    Otworz(PozycjeInwent, "SELECT * FROM POZYCJEINWSRODKOW WHERE dokument = ? ORDER BY Pozycja", {Variant(AKlucz)});
}

// Loads the headers of a month and leaves PozycjeInwent as it was. Stocktakings without a kind
// appear in both the equipment list and the asset list.
void TdmSrodki::InwentaryzacjaOtwarcie(int ARok, int AMiesiac, bool AWyposazenie)
{
    Otworz(Inwentaryzacja,
           std::string("SELECT * FROM INWENTARYZACJASRODKOW I WHERE I.Rok = ? AND I.Miesiac = ? AND ") +
               (AWyposazenie ? "(I.TypSrodkow = 'W' OR I.TypSrodkow IS NULL) "
                             : "(I.TypSrodkow = 'S' OR I.TypSrodkow IS NULL) ") +
               "ORDER BY I.Nr_dokum",
           {Variant(std::int64_t{ARok}), Variant(std::int64_t{AMiesiac})});
}

// Nothing is stored here. The new row lives in the dataset until InwentaryzacjaZapisz, or until
// InwentaryzacjaAnuluj drops it.
void TdmSrodki::InwentaryzacjaAppend(std::int64_t AZaklad)
{
    TQelClientDataSet& h = Inwentaryzacja;
    const std::int64_t klucz = NowyKlucz("DAJ_INDEKS");
    InwentaryzacjaOtwarcie(klucz);
    h.Append();
    h.FieldByName("KLUCZ").SetAsInteger(klucz);
    h.FieldByName("ROK").SetAsInteger(rok_);
    h.FieldByName("MIESIAC").SetAsInteger(miesiac_);
    h.FieldByName("ZAKLAD").SetAsInteger(AZaklad);
    h.FieldByName("DATA_WYST").SetAsDateTime(DzisWOkresie());
    h.FieldByName("TYPSRODKOW").SetAsString(CzyWyposazenie ? "W" : "S");
    // Must come last: the number is drawn for the year, month and kind read back from the row just
    // filled.
    PobierzNumerInwentaryzacji();
}

// Taking the highest number by descending text order depends on the right-aligned storage: padded
// to equal width, 10 sorts above 9, whereas unpadded "9" would come first.
void TdmSrodki::PobierzNumerInwentaryzacji()
{
    TQelClientDataSet& h = Inwentaryzacja;
    const std::int64_t n =
        NastepnyNumer("SELECT nr_dokum FROM InwentaryzacjaSrodkow WHERE rok = ? AND miesiac = ? AND TYPSRODKOW = ? "
                      "ORDER BY nr_dokum DESC",
                      {Variant(FieldInt(h, "ROK")), Variant(FieldInt(h, "MIESIAC")),
                       Variant(TrimmedText(h, "TYPSRODKOW"))});
    if (!Editing(h))
        h.Edit();
    // Remembered so that saving can tell a drawn number from a typed one. It is kept without
    // padding, so compare it with trimmed text.
    numerInwentaryzacji_ = std::to_string(n);
    h.FieldByName("NR_DOKUM").SetAsString(numerInwentaryzacji_);
}

void TdmSrodki::PrzedZapisemInwentaryzacji(TQelClientDataSet& h)
{
    // Padding comes before the duplicate query, which compares the stored form; an unpadded 7
    // would not match a stored, right-aligned 7.
    h.FieldByName("NR_DOKUM").SetAsString(PadLeftTo(TrimmedText(h, "NR_DOKUM"), kSzerokoscNumeru));
    // The row's own key is excluded, so saving an existing stocktaking again does not collide with
    // itself.
    if (work_.Value("SELECT COUNT(klucz) FROM InwentaryzacjaSrodkow WHERE ROK = ? AND MIESIAC = ? AND "
                    "TypSrodkow = ? AND NR_DOKUM = ? AND KLUCZ <> ?",
                    {Variant(FieldInt(h, "ROK")), Variant(FieldInt(h, "MIESIAC")),
                     Variant(TrimmedText(h, "TYPSRODKOW")), Variant(h.FieldByName("NR_DOKUM").AsString()),
                     Variant(FieldInt(h, "KLUCZ"))})
            .AsInteger() > 0)
        throw Error("Powtórzenie numeru dokumentu");
}

// The series' lock row is held from before the number is read until the
// stocktaking is stored: a number the module drew (not one typed) is drawn
// again under it, since another workstation may have saved it meanwhile.
void TdmSrodki::InwentaryzacjaZapisz()
{
    TQelClientDataSet& h = Inwentaryzacja;
    // With no edit in progress there is nothing to post, but changes posted earlier and still
    // pending are sent to the database.
    if (!h.Active() || !Editing(h)) {
        if (h.Active() && h.ChangeCount() > 0)
            work_.Run([&] { h.ApplyUpdates(0); });
        return;
    }
    h.SaveOrKeepEditing([&] {
        work_.Run([&] {
            // One lock per number series, for example "INWENTARYZACJA;2024;3;S". It has the same
            // three parts as the query in PobierzNumerInwentaryzacji, and the two must stay in
            // step.
            BlokadaNumeru("INWENTARYZACJA;" + std::to_string(FieldInt(h, "ROK")) + ";" +
                          std::to_string(FieldInt(h, "MIESIAC")) + ";" + TrimmedText(h, "TYPSRODKOW"));
            const std::string numer = TrimmedText(h, "NR_DOKUM");
            // An existing stocktaking keeps its number. For a new one, an empty number or one
            // equal to the last drawn is replaced; a typed number that differs is kept and left to
            // the duplicate check.
            if (h.State() == TDataSetState::dsInsert && (numer.empty() || numer == numerInwentaryzacji_))
                PobierzNumerInwentaryzacji();
            // Post runs PrzedZapisemInwentaryzacji, so the duplicate check happens while the lock
            // is held. Posting before the lock would let two workstations pass it with the same
            // number.
            h.Post();
            h.ApplyUpdates(0);
        });
    });
}

void TdmSrodki::InwentaryzacjaAnuluj()
{
    TQelClientDataSet& h = Inwentaryzacja;
    if (!h.Active() || !Editing(h))
        return;
    // The state has to be read before Cancel, which ends the insert. A cancelled new stocktaking
    // closes both datasets, since its key was never stored; a cancelled edit leaves them open.
    const bool nowa = h.State() == TDataSetState::dsInsert;
    h.Cancel();
    if (nowa)
        InwentaryzacjaWyczysc();
}

void TdmSrodki::InwentaryzacjaUsun()
{
    TQelClientDataSet& h = Inwentaryzacja;
    if (!h.Active() || h.IsEmpty())
        return;
    h.SaveOrKeepEditing([&] {
        work_.Run([&] {
            // Delete fires the BeforeDelete handler, which removes the items before the header's
            // deletion is applied.
            h.Delete();
            h.ApplyUpdates(0);
        });
    });
    // The loaded items belong to the deleted stocktaking, so their dataset is closed, while the
    // header dataset stays open.
    if (PozycjeInwent.Active())
        PozycjeInwent.Close();
}

void TdmSrodki::InwentaryzacjaWyczysc()
{
    if (Inwentaryzacja.Active())
        Inwentaryzacja.Close();
    if (PozycjeInwent.Active())
        PozycjeInwent.Close();
}

// Both datasets are closed first, so the mode applies from the next opening. It stays in force for
// later openings until this is called again; 0 shows all items.
void TdmSrodki::RozniceInwentaryzacyjne(int ATryb)
{
    InwentaryzacjaWyczysc();
    trybRoznic_ = ATryb;
    PozycjeInwent.SetFiltered(ATryb > 0);
}

// ---------------------------------------------------------------------------
// Items

void TdmSrodki::PozycjeInwentAppend()
{
    // Inwentaryzacja must stand on the stocktaking that is to receive the item, as its KLUCZ
    // becomes DOKUMENT.
    TQelClientDataSet& p = PozycjeInwent;
    const std::int64_t dokument = FieldInt(Inwentaryzacja, "KLUCZ");
    // The items may not be open yet, because the opening by year and month loads headers alone.
    if (!p.Active())
        Otworz(p, "SELECT * FROM POZYCJEINWSRODKOW WHERE dokument = ? ORDER BY Pozycja", {Variant(dokument)});
    // A provisional position: one above the highest stored, so 1, 2, 5 gives 6 and an empty
    // stocktaking gives 1. PozycjeInwentZapisz checks it again under the lock.
    const std::int64_t pozycja =
        work_.Value("SELECT COALESCE(MAX(Pozycja), 0) + 1 FROM PozycjeInwSrodkow WHERE Dokument = ?",
                    {Variant(dokument)})
            .AsInteger();
    p.Append();
    p.FieldByName("DOKUMENT").SetAsInteger(dokument);
    p.FieldByName("POZYCJA").SetAsInteger(pozycja);
    // Zeros describe an object that is not on record. If a value is entered while EWIDENCJA stays
    // 0, the whole gross counts as surplus.
    p.FieldByName("EWIDENCJA").SetAsInteger(0);
    p.FieldByName("WARTOSC").SetAsFloat(0);
    p.FieldByName("AMORTYZACJA").SetAsFloat(0);
}

// The checks in their order; the double count looks at every stocktaking
// of the month, whatever its unit or kind.
void TdmSrodki::PrzedZapisemPozycjiInwent(TQelClientDataSet& p)
{
    // A count of zero is refused, so an asset that was not found gets no item. It shows up in the
    // settlement instead, as an asset without a document.
    if (p.FieldByName("ILOSC").IsNull() || FieldInt(p, "ILOSC") <= 0)
        throw Error("Brak ilości");
    const std::int64_t srodek = FieldInt(p, "SRODEKWEWIDENCJI");
    // An object without a register key must be described in words, and it skips the double count,
    // having no key to compare.
    if (srodek <= 0) {
        if (TrimmedText(p, "INNYSRODEK").empty())
            throw Error("Brak opisu środka");
        return;
    }
    // The last condition leaves out the item being saved, identified by document and position, so
    // that editing it does not report itself. Year and month come from the current header, which
    // must be the item's own stocktaking.
    if (work_.Value("SELECT COUNT(*) FROM PozycjeInwSrodkow P, InwentaryzacjaSrodkow I "
                    "WHERE P.Dokument = I.Klucz AND P.SrodekWEwidencji = ? AND I.Rok = ? AND I.Miesiac = ? AND "
                    "(I.Klucz <> ? OR P.Pozycja <> ?)",
                    {Variant(srodek), Variant(FieldInt(Inwentaryzacja, "ROK")),
                     Variant(FieldInt(Inwentaryzacja, "MIESIAC")), Variant(FieldInt(p, "DOKUMENT")),
                     Variant(FieldInt(p, "POZYCJA"))})
            .AsInteger() > 0)
        throw Error("Środek jest już wpisany do inwentaryzacji za bieżący miesiąc");
}

// In the saving transaction: a new item's position is drawn again while the
// stocktaking's lock row is held, and an asset's double-count test runs
// after the lock row of that asset's month, so that two workstations
// counting one asset at once cannot both pass it.
void TdmSrodki::PozycjeInwentZapisz()
{
    TQelClientDataSet& p = PozycjeInwent;
    if (!p.Active() || !Editing(p)) {
        if (p.Active() && p.ChangeCount() > 0)
            work_.Run([&] { p.ApplyUpdates(0); });
        return;
    }
    p.SaveOrKeepEditing([&] {
        work_.Run([&] {
            const std::int64_t dokument = FieldInt(p, "DOKUMENT");
            if (p.State() == TDataSetState::dsInsert) {
                // This lock is named by the stocktaking's key alone and is separate from the
                // number series lock in InwentaryzacjaZapisz. It must be taken before MAX is read,
                // or two workstations could get the same position.
                BlokadaNumeru("INWENTARYZACJA;" + std::to_string(dokument));
                const std::int64_t pozycja =
                    work_.Value("SELECT COALESCE(MAX(Pozycja), 0) + 1 FROM PozycjeInwSrodkow WHERE Dokument = ?",
                                {Variant(dokument)})
                        .AsInteger();
                // Positions are raised, never lowered. If 4 was proposed and another workstation
                // has stored 4 meanwhile, the item becomes 5; a typed 9 stays 9.
                if (p.FieldByName("POZYCJA").IsNull() || FieldInt(p, "POZYCJA") < pozycja)
                    p.FieldByName("POZYCJA").SetAsInteger(pozycja);
            }
            // The condition mirrors PrzedZapisemPozycjiInwent, which reaches the double count when
            // both values are positive. The lock names the month and the asset, not the document,
            // because that test spans all stocktakings of the month.
            if (FieldInt(p, "SRODEKWEWIDENCJI") > 0 && FieldInt(p, "ILOSC") > 0)
                BlokadaNumeru("INWENTARYZACJA;" + std::to_string(FieldInt(Inwentaryzacja, "ROK")) + ";" +
                              std::to_string(FieldInt(Inwentaryzacja, "MIESIAC")) + ";SRODEK;" +
                              std::to_string(FieldInt(p, "SRODEKWEWIDENCJI")));
            // Post runs the item checks, so both locks above must already be held.
            p.Post();
            p.ApplyUpdates(0);
        });
    });
}

void TdmSrodki::PozycjeInwentAnuluj()
{
    if (PozycjeInwent.Active() && Editing(PozycjeInwent))
        PozycjeInwent.Cancel();
}

// The remaining items are not renumbered. After deleting 2 from 1, 2, 3 the next item is 4; after
// deleting 3 it is 3 again.
void TdmSrodki::PozycjeInwentUsun()
{
    TQelClientDataSet& p = PozycjeInwent;
    if (!p.Active() || p.IsEmpty())
        return;
    p.SaveOrKeepEditing([&] {
        work_.Run([&] {
            p.Delete();
            p.ApplyUpdates(0);
        });
    });
}

// ---------------------------------------------------------------------------
// Settlement

void TdmSrodki::RozliczenieInwentOtwarcie(const TQelOpenDataObject& o)
{
    // Builds the settlement query from the options. RozlInwentWgStanu has to be called beforehand,
    // as its state and filter switch are used here.
    TQelClientDataSet& r = RozliczenieInwent;
    r.Close();
    std::string order = "I.Nazwa";
    // The order is concatenated into the SQL and cannot be a parameter, so the given text goes
    // through PorzadekRozliczenia first; an empty result means it is refused.
    if (const std::string dany = Trim(o.TextOf("SrodkiOrder")); !dany.empty()) {
        order = PorzadekRozliczenia(dany);
        if (order.empty())
            throw Error("Niedozwolony porządek listy : " + dany);
    }
    SqlFragment z;
    // Parameters are positional: year and month for the join, then those of the asset conditions,
    // then the unit twice. A new condition must add its text and its values at the same place in
    // this sequence.
    z.params = {Variant(o.IntOf("RokInwent")), Variant(o.IntOf("MiesiacInwent"))};
    // The asset's catalogue item and unit are joined after the full join (the
    // engine then finds each side by its key); an asset without either is
    // left out, as an inner join before it would.
    std::vector<std::string> warunki{"(S.Klucz IS NULL OR (I.Klucz IS NOT NULL AND Z.Klucz IS NOT NULL))"};
    // Each condition on the asset is joined with "S.Klucz IS NULL OR", because otherwise the WHERE
    // would discard the rows of objects found but not on record, whose asset columns are null.
    const SqlFragment srodka = srodki::WarunkiSrodkow(o);
    if (!srodka.sql.empty())
        warunki.push_back("(S.Klucz IS NULL OR " + srodka.sql + ")");
    z.params.insert(z.params.end(), srodka.params.begin(), srodka.params.end());
    // The null kind lets through assets that were not counted, which have no stocktaking row at
    // all, along with stocktakings stored without a kind.
    warunki.push_back(o.BoolOf("Wyposazenie")
                          ? "(S.Klucz IS NULL OR S.Ksiegowosc = '2') AND (INW.TypSrodkow = 'W' OR INW.TypSrodkow IS "
                            "NULL)"
                          : "(S.Klucz IS NULL OR S.Ksiegowosc <> '2') AND (INW.TypSrodkow = 'S' OR INW.TypSrodkow IS "
                            "NULL)");
    // Either side may match: an asset of this unit counted elsewhere is listed, and so is another
    // unit's asset counted here.
    if (const std::int64_t zaklad = o.IntOf("ZakladSrodka"); zaklad > 0) {
        warunki.push_back("(S.Zaklad = ? OR INW.Zaklad = ?)");
        z.params.insert(z.params.end(), 2, Variant(zaklad));
    }
    // These two are not part of the SQL. FiltrRozliczenia applies them row by row, so they have
    // effect when filtering is switched on.
    zakresRoznic_ = static_cast<int>(o.IntOf("ZakresRoznicInwent"));
    zgodnoscZakladow_ = static_cast<int>(o.IntOf("ZgodnoscZakladowInwent"));
    z.sql = kRozliczenie;
    for (std::size_t i = 0; i < warunki.size(); ++i)
        z.sql += (i == 0 ? "WHERE " : " AND ") + warunki[i];
    z.sql += " ORDER BY " + order;
    WczytajDatySrodkow();
    klasyfikacje_.clear();
    r.SetFiltered(filtrujRozliczenie_);
    r.SetIndexFieldNames(o.TextOf("IndexFieldNames"));
    // Opening comes last, since the calculation and filter handlers read the members set above.
    OtworzZWarunkiem(r, z, o);
}

// Closes the settlement so that the new state holds from the next opening. AFiltrujZawsze turns
// the filter on without a state, which the range and unit options need in order to work.
void TdmSrodki::RozlInwentWgStanu(const std::string& AStan, bool AFiltrujZawsze)
{
    RozliczenieInwent.Close();
    stanRozliczenia_ = Trim(AStan);
    filtrujRozliczenie_ = AFiltrujZawsze || !stanRozliczenia_.empty();
}

// Range 1 keeps differences and uncounted assets, 2 counts that agree, 3 everything counted, 4
// assets not counted; other values keep all. The unit test and the state test are then applied on
// top.
bool TdmSrodki::FiltrRozliczenia(TQelClientDataSet& ds)
{
    const bool pozycja = FieldInt(ds, "DOKUMENT") > 0;
    const bool rowne = FieldInt(ds, "ILOSC_1") == FieldInt(ds, "EWIDENCJA");
    switch (zakresRoznic_) {
    case 1:
        // For an uncounted asset both quantities are null and compare as equal, so the test for an
        // item is needed to keep it among the differences.
        if (pozycja && rowne)
            return false;
        break;
    case 2:
        if (!pozycja || !rowne)
            return false;
        break;
    case 3:
        if (!pozycja)
            return false;
        break;
    case 4:
        if (pozycja)
            return false;
        break;
    default:
        break;
    }
    // Unit mode 1 wants asset and stocktaking in the same unit, mode 2 in different ones; both
    // drop uncounted assets. An object not on record has no unit of its own and so falls under
    // mode 2.
    const bool tenSam = FieldInt(ds, "ZAKLAD") == FieldInt(ds, "IN_ZAKLAD");
    if ((zgodnoscZakladow_ == 1 && !(pozycja && tenSam)) || (zgodnoscZakladow_ == 2 && !(pozycja && !tenSam)))
        return false;
    // An object not on record has no asset whose state could be tested, so it passes whatever
    // state is chosen.
    return FieldInt(ds, "KLUCZ") <= 0 || FiltrStanu(ds, stanRozliczenia_);
}

void TdmSrodki::ObliczRozliczenieInwent(TQelFields& pola)
{
    const bool pozycja = pola.IntOf("DOKUMENT") > 0;
    if (pozycja)
        pola.FieldByName("OpisDokumentu").SetAsVariant(Variant(OpisInwentaryzacji(pola)));
    Decimal wartosc(0, 2), amortyzacja(0, 2);
    std::int64_t ewidencja = 0;
    // A counted asset is settled by the values stored in its item, an uncounted one by its
    // computed current values. The missing count then reads as 0, so all of it is a shortage: 2 on
    // record with a gross of 500.00 give 2 x 250.00 = 500.00.
    if (pozycja) {
        wartosc = FieldDecimal(pola, "WARTOSC");
        amortyzacja = FieldDecimal(pola, "AMORTYZACJA_1");
        ewidencja = pola.IntOf("EWIDENCJA");
    } else if (pola.IntOf("KLUCZ") > 0) {
        const srodki::SumySrodkaWynik w = ObliczWartosci(pola, 5, false);
        wartosc = w.plany[0].wartNetto;
        amortyzacja = w.plany[0].amortOgolem;
        ewidencja = w.iStan;
    }
    // The returned sums are dropped on purpose: the call serves the row's own asset fields, while
    // the settlement amounts stay those of the item.
    if (pozycja && pola.IntOf("KLUCZ") > 0)
        ObliczWartosci(pola, 5, false);
    UstawKwote(pola, "Wart_srodka", wartosc);
    UstawKwote(pola, "Amort_srodka", amortyzacja);
    pola.FieldByName("Ewid_srodka").SetAsVariant(Variant(ewidencja));
    const WartosciInwentaryzacji w = WartosciZEwidencji(wartosc, amortyzacja, ewidencja, pola.IntOf("ILOSC_1"));
    UstawKwote(pola, "Brutto", w.brutto);
    UstawKwote(pola, "Nadwyzki", w.nadwyzki);
    UstawKwote(pola, "Niedobory", w.niedobory);
    // This reads the item's EWIDENCJA, not the local ewidencja, so an uncounted asset has
    // Ewid_srodka and Brutto filled but Wartosc_ewid unset.
    if (pola.IntOf("EWIDENCJA") > 0)
        UstawKwote(pola, "Wartosc_ewid", w.brutto);

    // An empty list stands in when the context has no parameters. It is a named local because
    // slowniki is a reference and must not outlive it.
    const TQelParamList brak;
    const TQelParamList& slowniki = context_.Params ? *context_.Params : brak;
    const std::string rodzaj = Trim(pola.TextOf("KSIEGOWOSC")), grupa = Trim(pola.TextOf("GRUPA")),
                      sww = Trim(pola.TextOf("SWW"));
    const std::string opisRodzaju = srodki::OpisRodzaju(slowniki, rodzaj, grupa);
    const std::string opisKlasyfikacji = OpisKlasyfikacjiWiersza(rodzaj, grupa, sww);
    pola.FieldByName("OpisRodzaju").SetAsVariant(Variant(opisRodzaju));
    pola.FieldByName("OpisKlasyfikacji").SetAsVariant(Variant(opisKlasyfikacji));
    TQelParamList* stan = pola.QelDataSetCustomState();
    const int grupowanie = stan ? stan->ReadAsInteger("CALCULATE", "GRUPOWANIE", 0) : 0;
    const std::string wgRodzaju = pola.TextOf("GRUPA") + " " + opisRodzaju, zaklad = Trim(pola.TextOf("Z_NAZWA"));
    // Pairs of grouping levels by GRUPOWANIE: 1 is unit then kind, 2 kind then unit, 3 kind then
    // classification, and 0 leaves both blank.
    const std::string poziomy[4][2] = {
        {"", ""}, {zaklad, wgRodzaju}, {wgRodzaju, zaklad}, {wgRodzaju, sww + " " + opisKlasyfikacji}};
    // Values outside 1 to 3 fall back to 0, which also keeps the index within the four rows.
    const int g = grupowanie >= 1 && grupowanie <= 3 ? grupowanie : 0;
    pola.FieldByName("Poziom1").SetAsVariant(Variant(poziomy[g][0]));
    pola.FieldByName("Poziom2").SetAsVariant(Variant(poziomy[g][1]));
}

} // namespace qel
