// The stocktaking of the register: a stocktaking of one unit and month
// (InwentaryzacjaSrodkow) with its items (PozycjeInwSrodkow), one per asset
// counted or per object found that is not on record. Stocktaking changes
// nothing in the register itself.
#include "dSrodki.h"

#include "PodmiotyNazwy.h"
#include "QelDecimal.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelText.h"

namespace qel {

namespace {

// What an item (or a settlement row) holds on record against what was found.
struct WartosciInwentaryzacji {
    Decimal brutto, jednostkowa, nadwyzki, niedobory;
    bool zEwidencji = false; // Wartosc_ewid is Brutto
};

WartosciInwentaryzacji WartosciZEwidencji(const Decimal& wartosc, const Decimal& amortyzacja, std::int64_t ewidencja,
                                      std::int64_t ilosc)
{
    WartosciInwentaryzacji w;
    w.brutto = Decimal::Sum(wartosc, amortyzacja, 2);
    // The unit value is kept exact enough for the products, each rounded to 2.
    const Decimal jednostkowa =
        ewidencja == 0 ? Decimal(0, 10) : Decimal::Quotient(w.brutto, Decimal(ewidencja, 0), 10);
    w.jednostkowa = jednostkowa.Rescaled(2);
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
    const std::string typ = Trim(pola.TextOf("TYPSRODKOW"));
    return Trim(pola.TextOf("NR_DOKUM")) + "/" + (typ.empty() ? "" : typ + "/") +
           std::to_string(pola.IntOf("MIESIAC")) + "/" + std::to_string(pola.IntOf("ROK"));
}

void UstawKwote(TQelFields& pola, const char* pole, const Decimal& kwota)
{
    pola.FieldByName(pole).SetAsVariant(Variant(kwota.ToDouble()));
}

} // namespace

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
    h.BeforeDelete = [this](TQelClientDataSet& ds) {
        query_.QuickExecSQL("DELETE FROM POZYCJEINWSRODKOW WHERE dokument = ?", {}, {Variant(FieldInt(ds, "KLUCZ"))});
        query_.Close();
    };

    for (const char* pole : {"Brutto", "WartoscJednostkowa", "Nadwyzki", "Niedobory", "Wartosc_ewid"})
        p.AddField(pole, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    p.OnCalcFields = [this](TQelFields& pola) { ObliczPozycjeInwent(pola); };
    p.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemPozycjiInwent(ds); };
    p.OnFilterRecord = [this](TQelClientDataSet& ds) {
        const bool rowne = FieldInt(ds, "ILOSC") == FieldInt(ds, "EWIDENCJA");
        return trybRoznic_ == 1 ? !rowne : trybRoznic_ == 2 ? rowne : false;
    };
}

void TdmSrodki::ObliczPozycjeInwent(TQelFields& pola)
{
    const WartosciInwentaryzacji w = WartosciZEwidencji(FieldDecimal(pola, "WARTOSC"), FieldDecimal(pola, "AMORTYZACJA"),
                                                    pola.IntOf("EWIDENCJA"), pola.IntOf("ILOSC"));
    UstawKwote(pola, "Brutto", w.brutto);
    UstawKwote(pola, "WartoscJednostkowa", w.jednostkowa);
    UstawKwote(pola, "Nadwyzki", w.nadwyzki);
    UstawKwote(pola, "Niedobory", w.niedobory);
    if (w.zEwidencji)
        UstawKwote(pola, "Wartosc_ewid", w.brutto);
}

// ---------------------------------------------------------------------------
// Stocktakings

void TdmSrodki::InwentaryzacjaOtwarcie(std::int64_t AKlucz)
{
    Otworz(Inwentaryzacja, "SELECT * FROM INWENTARYZACJASRODKOW WHERE klucz = ?", {Variant(AKlucz)});
    Otworz(PozycjeInwent, "SELECT * FROM POZYCJEINWSRODKOW WHERE dokument = ? ORDER BY Pozycja", {Variant(AKlucz)});
}

void TdmSrodki::InwentaryzacjaOtwarcie(int ARok, int AMiesiac, bool AWyposazenie)
{
    Otworz(Inwentaryzacja,
           std::string("SELECT * FROM INWENTARYZACJASRODKOW I WHERE I.Rok = ? AND I.Miesiac = ? AND ") +
               (AWyposazenie ? "(I.TypSrodkow = 'W' OR I.TypSrodkow IS NULL) "
                             : "(I.TypSrodkow = 'S' OR I.TypSrodkow IS NULL) ") +
               "ORDER BY I.Nr_dokum",
           {Variant(std::int64_t{ARok}), Variant(std::int64_t{AMiesiac})});
}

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
    PobierzNumerInwentaryzacji();
}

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
    numerInwentaryzacji_ = std::to_string(n);
    h.FieldByName("NR_DOKUM").SetAsString(numerInwentaryzacji_);
}

void TdmSrodki::PrzedZapisemInwentaryzacji(TQelClientDataSet& h)
{
    h.FieldByName("NR_DOKUM").SetAsString(PadLeftTo(TrimmedText(h, "NR_DOKUM"), kSzerokoscNumeru));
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
    if (!h.Active() || !Editing(h)) {
        if (h.Active() && h.ChangeCount() > 0)
            work_.Run([&] { h.ApplyUpdates(0); });
        return;
    }
    h.SaveOrKeepEditing([&] {
        work_.Run([&] {
            BlokadaNumeru("INWENTARYZACJA;" + std::to_string(FieldInt(h, "ROK")) + ";" +
                          std::to_string(FieldInt(h, "MIESIAC")) + ";" + TrimmedText(h, "TYPSRODKOW"));
            const std::string numer = TrimmedText(h, "NR_DOKUM");
            if (h.State() == TDataSetState::dsInsert && (numer.empty() || numer == numerInwentaryzacji_))
                PobierzNumerInwentaryzacji();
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
            h.Delete();
            h.ApplyUpdates(0);
        });
    });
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
    TQelClientDataSet& p = PozycjeInwent;
    const std::int64_t dokument = FieldInt(Inwentaryzacja, "KLUCZ");
    if (!p.Active())
        Otworz(p, "SELECT * FROM POZYCJEINWSRODKOW WHERE dokument = ? ORDER BY Pozycja", {Variant(dokument)});
    const std::int64_t pozycja =
        work_.Value("SELECT COALESCE(MAX(Pozycja), 0) + 1 FROM PozycjeInwSrodkow WHERE Dokument = ?",
                    {Variant(dokument)})
            .AsInteger();
    p.Append();
    p.FieldByName("DOKUMENT").SetAsInteger(dokument);
    p.FieldByName("POZYCJA").SetAsInteger(pozycja);
    p.FieldByName("EWIDENCJA").SetAsInteger(0);
    p.FieldByName("WARTOSC").SetAsFloat(0);
    p.FieldByName("AMORTYZACJA").SetAsFloat(0);
}

// The checks in their order; the double count looks at every stocktaking
// of the month, whatever its unit or kind.
void TdmSrodki::PrzedZapisemPozycjiInwent(TQelClientDataSet& p)
{
    if (p.FieldByName("ILOSC").IsNull() || FieldInt(p, "ILOSC") <= 0)
        throw Error("Brak ilości");
    const std::int64_t srodek = FieldInt(p, "SRODEKWEWIDENCJI");
    if (srodek <= 0) {
        if (TrimmedText(p, "INNYSRODEK").empty())
            throw Error("Brak opisu środka");
        return;
    }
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
                BlokadaNumeru("INWENTARYZACJA;" + std::to_string(dokument));
                const std::int64_t pozycja =
                    work_.Value("SELECT COALESCE(MAX(Pozycja), 0) + 1 FROM PozycjeInwSrodkow WHERE Dokument = ?",
                                {Variant(dokument)})
                        .AsInteger();
                if (p.FieldByName("POZYCJA").IsNull() || FieldInt(p, "POZYCJA") < pozycja)
                    p.FieldByName("POZYCJA").SetAsInteger(pozycja);
            }
            if (FieldInt(p, "SRODEKWEWIDENCJI") > 0 && FieldInt(p, "ILOSC") > 0)
                BlokadaNumeru("INWENTARYZACJA;" + std::to_string(FieldInt(Inwentaryzacja, "ROK")) + ";" +
                              std::to_string(FieldInt(Inwentaryzacja, "MIESIAC")) + ";SRODEK;" +
                              std::to_string(FieldInt(p, "SRODEKWEWIDENCJI")));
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

} // namespace qel
