/*
 * Replaces one kind of drug data with the rows of an input file. Importuj runs Poczatek, lets the
 * caller's przebieg hand rows to Rekord, then runs Koniec. For three kinds, Poczatek marks the
 * stored rows with techniczne = 'T', saving a row through Wiersz and Zapisz removes its mark, and
 * Koniec deletes what is still marked. The refund list is instead deleted first and inserted anew.
 * An exception leaving przebieg skips Koniec, so its deletion doesn't follow.
 */
#include "dImportBazyLekow.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "dBazyLekow.h"

namespace qel {

namespace {

// Indexed by the numeric value of RodzajBazyLekow, so the entries must keep the order of that
// enum. These names are what BrakujacePolaBazyLekow looks for.
const char* const kKolumny[] = {
    "bazyl,nazwa,postac,dawka,opakowanie,sl_prod,wersja",
    "sl_prod,producent",
    "SKBL,SKKL,SKNZ,SKMI1,SKPS,SKDK,SKOP,SKPR,SKKR,SKDT",
    "NAZWA_MN,NAZWA,OPAKOWANIE,KOD,WERSJA,OBOWIAZUJE,GR_LIMIT,NZW_LIMIT,Z_WSKAZAN,Z_WSKAZAN1,ODPLATNOSC,CENA_ZBYT,"
    "CENA_DET,FIN_LIMIT,DOPLATA",
};

// The input's column by its name or, in a file with a header line, its
// caption; any letter case.
DataSetField* Pole(TQelClientDataSet& input, const std::string& nazwa)
{
    // A column name wins over a caption; if several captions match, the first is taken.
    if (DataSetField* f = input.FindField(nazwa))
        return f;
    const std::string szukana = UpperCase(nazwa);
    for (int i = 0; i < input.FieldCount(); ++i)
        if (UpperCase(Trim(input.FieldDefs()[static_cast<std::size_t>(i)].DisplayLabel)) == szukana)
            return &input.Fields(i);
    return nullptr;
}

// The trimmed text of the input's column; empty when the file lacks it.
std::string Kolumna(TQelClientDataSet& input, const std::string& nazwa)
{
    DataSetField* f = Pole(input, nazwa);
    return f ? Trim(f->AsString()) : std::string();
}

TDateTime Data(TQelClientDataSet& input, const std::string& nazwa)
{
    const std::string t = Kolumna(input, nazwa);
    const TDateTime d = TextToDateYMD(t, true);
    // TextToDateYMD's zero is an error only for a non-empty text; an empty or absent column gives
    // a zero date.
    if (d == 0 && !t.empty())
        throw Error("Błędna data w polu " + nazwa + " : " + t);
    return d;
}

void Kwota(TQelClientDataSet& input, const std::string& nazwa, DataSetField& pole)
{
    const std::string t = Kolumna(input, nazwa);
    // An empty amount is stored as null, which keeps it apart from a real price of 0.
    if (t.empty()) {
        pole.Clear();
        return;
    }
    double v = 0;
    if (!TryParseFloat(t, v))
        throw Error("Błędna kwota w polu " + nazwa + " : " + t);
    pole.SetAsFloat(v);
}

void Zapisz(TQelClientDataSet& ds)
{
    // ApplyUpdates reports failed rows as a count, which is turned into an exception here. On
    // failure an unfinished edit is cancelled first, then the pending changes, so that the next
    // row doesn't carry them along.
    try {
        ds.Post();
        if (ds.ApplyUpdates(0) > 0)
            throw Error("Nie zapisano wiersza");
    } catch (...) {
        if (ds.State() != TDataSetState::dsBrowse)
            ds.Cancel();
        ds.CancelUpdates();
        throw;
    }
}

// The row of the kind and code, put into edit; appended when missing.
void Wiersz(TQelClientDataSet& ds, const std::string& tabela, const std::string& kolumna, const std::string& typ,
            const std::string& kod)
{
    // The table and column names are joined into the SQL and must be constants from the code, as
    // the callers here pass; the values from the file are bound as parameters.
    ds.QuickExecSQL({"SELECT * FROM " + tabela, "WHERE typ = ? AND " + kolumna + " = ?"}, {},
                    {Variant(typ), Variant(kod)});
    if (ds.IsEmpty()) {
        ds.Append();
        ds.FieldByName("TYP").SetAsString(typ);
        ds.FieldByName(kolumna).SetAsString(kod);
    } else {
        ds.Edit();
    }
    // Takes the row off Koniec's deletion list, but only once Zapisz stores it.
    ds.FieldByName("TECHNICZNE").Clear();
}

} // namespace

const std::vector<std::string>& RodzajeBazyLekow()
{
    static const std::vector<std::string> r{"Bazyl - podstawowa", "Bazyl - producenci", "Kamsoft (BLOZ)",
                                            "MZ - refundacja"};
    return r;
}

std::string KolumnyBazyLekow(RodzajBazyLekow rodzaj) { return kKolumny[static_cast<int>(rodzaj)]; }

std::vector<std::string> BrakujacePolaBazyLekow(TQelClientDataSet& input, RodzajBazyLekow rodzaj)
{
    std::vector<std::string> out;
    // The messages follow the order of the column list; an empty result means every expected
    // column was found.
    for (const std::string& nazwa : SplitString(KolumnyBazyLekow(rodzaj), ","))
        if (!Pole(input, nazwa))
            out.push_back("Brak pola -> " + nazwa);
    return out;
}

void TImportBazyLekow::Importuj(const std::function<void(const Rekordu&)>& przebieg)
{
    Poczatek();
    // The caller decides how rows are read and what happens when one is rejected. A pass that
    // hands over no rows still reaches Koniec, which then removes the marked set.
    przebieg([this](TQelClientDataSet& input) { return Rekord(input); });
    Koniec();
}

void TImportBazyLekow::Poczatek()
{
    // The statements are limited by typ because several kinds share these tables; without it an
    // import would mark another kind's rows.
    switch (rodzaj_) {
    case RodzajBazyLekow::BazylPodstawowa:
        bazy_.Bazyl_kody.QuickExecSQL("UPDATE Bazyl_Kody SET techniczne = 'T' WHERE typ = 'BAZYL'");
        break;
    case RodzajBazyLekow::BazylProducenci:
        bazy_.Bazyl_producenci.QuickExecSQL("UPDATE Bazyl_Producenci SET techniczne = 'T' WHERE typ = 'BAZYL'");
        break;
    case RodzajBazyLekow::KamsoftBloz:
        // Bloz writes drugs and producers alike, so both tables are marked here and both are swept
        // in Koniec.
        bazy_.Bazyl_kody.QuickExecSQL("UPDATE Bazyl_Kody SET techniczne = 'T' WHERE typ = 'KSBLOZ'");
        bazy_.Bazyl_producenci.QuickExecSQL("UPDATE Bazyl_Producenci SET techniczne = 'T' WHERE typ = 'KSBLOZ'");
        break;
    case RodzajBazyLekow::MzRefundacja:
        // Refund rows may repeat a code or lack one, so they can't be matched to stored rows by
        // code as Wiersz does.
        bazy_.Bazyl_kody.QuickExecSQL("DELETE FROM Bazyl_Kody WHERE typ = 'MZREF'");
        break;
    }
}

bool TImportBazyLekow::Rekord(TQelClientDataSet& input)
{
    const bool producenci = rodzaj_ == RodzajBazyLekow::BazylProducenci;
    // The column that holds the row's key in this kind of file.
    const char* kolumna = producenci ? "sl_prod" : rodzaj_ == RodzajBazyLekow::KamsoftBloz ? "SKBL"
                                                 : rodzaj_ == RodzajBazyLekow::MzRefundacja ? "KOD"
                                                                                             : "bazyl";
    const std::string kod = Kolumna(input, kolumna);
    // The ministry's list keeps rows without a code, as the ministry sends them.
    if (kod.empty() && rodzaj_ != RodzajBazyLekow::MzRefundacja)
        throw Error(producenci ? "Brak kodu producenta" : "Brak kodu leku");
    // Names the rejected row: code 123 with the date "abc" gives "123 -> Błędna data w polu wersja
    // : abc". Exceptions other than Error pass without the code.
    try {
        switch (rodzaj_) {
        case RodzajBazyLekow::BazylPodstawowa:
            Bazyl(input, kod);
            break;
        case RodzajBazyLekow::BazylProducenci:
            Producent(input, kod);
            break;
        case RodzajBazyLekow::KamsoftBloz:
            Bloz(input, kod);
            break;
        case RodzajBazyLekow::MzRefundacja:
            Refundacja(input, kod);
            break;
        }
    } catch (const Error& e) {
        throw Error(kod + " -> " + e.what());
    }
    return true;
}

void TImportBazyLekow::Bazyl(TQelClientDataSet& input, const std::string& kod)
{
    TQelClientDataSet& ds = bazy_.Bazyl_kody;
    Wiersz(ds, "Bazyl_Kody", "Bazyl", "BAZYL", kod);
    // Wiersz keeps a single row per code here, so the number is fixed; Refundacja counts it up
    // instead.
    ds.FieldByName("LP").SetAsInteger(1);
    for (const char* k : {"NAZWA", "POSTAC", "DAWKA", "OPAKOWANIE", "SL_PROD"})
        ds.FieldByName(k).SetAsString(Kolumna(input, k));
    ds.FieldByName("WERSJA").SetAsDateTime(Data(input, "wersja"));
    Zapisz(ds);
}

void TImportBazyLekow::Producent(TQelClientDataSet& input, const std::string& kod)
{
    TQelClientDataSet& ds = bazy_.Bazyl_producenci;
    Wiersz(ds, "Bazyl_Producenci", "Sl_prod", "BAZYL", kod);
    ds.FieldByName("PRODUCENT").SetAsString(Kolumna(input, "producent"));
    Zapisz(ds);
}

void TImportBazyLekow::Bloz(TQelClientDataSet& input, const std::string& kod)
{
    TQelClientDataSet& ds = bazy_.Bazyl_kody;
    Wiersz(ds, "Bazyl_Kody", "Bazyl", "KSBLOZ", kod);
    ds.FieldByName("LP").SetAsInteger(1);
    ds.FieldByName("BLOZ7").SetAsString(Kolumna(input, "SKKL"));
    // Pairs of the table's column and the file's column.
    const std::pair<const char*, const char*> pola[] = {
        {"NAZWA", "SKNZ"}, {"NAZWA_MN", "SKMI1"}, {"POSTAC", "SKPS"}, {"DAWKA", "SKDK"}, {"OPAKOWANIE", "SKOP"}};
    for (const auto& [cel, zrodlo] : pola)
        ds.FieldByName(cel).SetAsString(Kolumna(input, zrodlo));
    ds.FieldByName("WERSJA").SetAsDateTime(Data(input, "SKDT"));
    // The producer's code is the 9th to 12th character of the drug's code.
    const std::string producent = kod.size() >= 9 ? Trim(kod.substr(8, 4)) : std::string();
    ds.FieldByName("SL_PROD").SetAsString(producent);
    Zapisz(ds);

    const std::string nazwa = Kolumna(input, "SKPR");
    // The drug is already saved at this point and stays so; only the producer's row is skipped.
    if (producent.empty() || nazwa.empty())
        return;
    TQelClientDataSet& p = bazy_.Bazyl_producenci;
    // Many drugs can name the same producer: the first adds or refreshes the row, later ones edit
    // it again, and the last name and country stand.
    Wiersz(p, "Bazyl_Producenci", "Sl_prod", "KSBLOZ", producent);
    p.FieldByName("PRODUCENT").SetAsString(nazwa);
    p.FieldByName("KRAJ").SetAsString(Kolumna(input, "SKKR"));
    Zapisz(p);
}

void TImportBazyLekow::Refundacja(TQelClientDataSet& input, const std::string& kod)
{
    TQelClientDataSet& ds = bazy_.Bazyl_kody;
    // Sorted by Lp so that the last row holds the highest number.
    ds.QuickExecSQL({"SELECT * FROM Bazyl_Kody", "WHERE typ = 'MZREF' AND Bazyl = ?", "ORDER BY Lp"}, {},
                    {Variant(kod)});
    // The first row of a code gets 1; if rows 1 and 2 are there, the next gets 3. Poczatek emptied
    // this kind, so the count covers repeats within the current import. Rows without a code are
    // looked up under the empty code.
    std::int64_t lp = 1;
    if (!ds.IsEmpty()) {
        ds.Last();
        lp = ds.FieldByName("LP").AsInteger() + 1;
    }
    ds.Append();
    ds.FieldByName("TYP").SetAsString("MZREF");
    ds.FieldByName("BAZYL").SetAsString(kod);
    ds.FieldByName("LP").SetAsInteger(lp);
    const std::pair<const char*, const char*> pola[] = {
        {"NAZWA", "NAZWA"},         {"NAZWA_MN", "NAZWA_MN"},     {"OPAKOWANIE", "OPAKOWANIE"},
        {"OBOWIAZUJE", "OBOWIAZUJE"}, {"GRUPA_LIMIT", "GR_LIMIT"}, {"NAZWA_LIMIT", "NZW_LIMIT"},
        {"ZAKRES_WSKAZAN", "Z_WSKAZAN"}, {"ZAKRES_WSKAZAN1", "Z_WSKAZAN1"}, {"ODPLATNOSC", "ODPLATNOSC"}};
    for (const auto& [cel, zrodlo] : pola)
        ds.FieldByName(cel).SetAsString(Kolumna(input, zrodlo));
    ds.FieldByName("WERSJA").SetAsDateTime(Data(input, "WERSJA"));
    // Amounts go through Kwota, so a text that is no number rejects the row before anything is
    // saved.
    for (const char* k : {"CENA_ZBYT", "CENA_DET", "FIN_LIMIT", "DOPLATA"})
        Kwota(input, k, ds.FieldByName(k));
    Zapisz(ds);
}

void TImportBazyLekow::Koniec()
{
    // Must mirror Poczatek: the same tables and typ values, or marked rows would be left behind.
    // The refund list needs nothing, as its old rows went at the start.
    switch (rodzaj_) {
    case RodzajBazyLekow::BazylPodstawowa:
        bazy_.Bazyl_kody.QuickExecSQL("DELETE FROM Bazyl_Kody WHERE typ = 'BAZYL' AND techniczne = 'T'");
        break;
    case RodzajBazyLekow::BazylProducenci:
        bazy_.Bazyl_producenci.QuickExecSQL("DELETE FROM Bazyl_Producenci WHERE typ = 'BAZYL' AND techniczne = 'T'");
        break;
    case RodzajBazyLekow::KamsoftBloz:
        bazy_.Bazyl_kody.QuickExecSQL("DELETE FROM Bazyl_Kody WHERE typ = 'KSBLOZ' AND techniczne = 'T'");
        bazy_.Bazyl_producenci.QuickExecSQL("DELETE FROM Bazyl_Producenci WHERE typ = 'KSBLOZ' AND techniczne = 'T'");
        break;
    case RodzajBazyLekow::MzRefundacja:
        break;
    }
}

} // namespace qel
