/*
 * Reads what the care-card windows and the card's printout need, through seven client datasets
 * that each have a provider of their own. KartaPacOtworz opens the card; NowaLinia reopens the
 * per-action datasets, the visit first, because the procedures and the examination take their keys
 * from it. The small questions go through the shared zapytanie_, whose values are copied out
 * before it is closed again. Four memo datasets follow the DANE field of their sources.
 */
#include "dKartaPacjenta.h"

#include "QelErrors.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel {

std::int64_t LiczbaPolaKarty(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField(pole);
    // The caller cannot tell a stored 0 or empty text from a missing value.
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

std::string TekstPolaKarty(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return {};
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

bool EdycjaKarty(const TQelClientDataSet& ds)
{
    return ds.Active() && (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert);
}

std::vector<std::vector<std::string>> PytaniaUsunieciaDzialania(std::int64_t AZlecenie, std::int64_t AWykonanie)
{
    std::vector<std::vector<std::string>> pytania{{"Czy usunąć działanie z karty pacjenta ?"}};
    // A carried-out action outranks a booked one: with AZlecenie 7 and AWykonanie 5 the second
    // question is about the realisation alone, with 7 and 0 about the booking, and with 0 and 0
    // there is no second question.
    if (AWykonanie >= 1)
        pytania.push_back({"Pozycja dotyczy zrealizowanych działań", "Czy na pewno ją usunąć ?"});
    else if (AZlecenie >= 1)
        pytania.push_back({"Dla pozycji jest zaplanowana realizacja", "Czy na pewno ją usunąć ?"});
    return pytania;
}

TdmKartaPacjenta::TdmKartaPacjenta(TdmSystem& system) : system_(system)
{
    TQelClientDataSet* sets[] = {&KartaPac, &RuchPrzychodni, &Historia, &BadaniePacjenta, &Laboratorium, &BadanieHistorii,
                                 &zapytanie_};
    const char* names[] = {"KartaPac", "RuchPrzychodni", "Historia", "BadaniePacjenta", "Laboratorium", "BadanieHistorii",
                           "ZapytanieKarty"};
    // sets, names and providery_ are matched by index, so a dataset added to one list needs its
    // name at the same place in the other. The number of providers follows from sets, but the
    // destructor has a list of its own to extend.
    providery_ = system_.NewProviders(static_cast<int>(std::size(sets)));
    for (std::size_t i = 0; i < std::size(sets); ++i) {
        sets[i]->Name = names[i];
        sets[i]->SetProvider(providery_[i]);
        sets[i]->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    }
    const std::pair<TQelMemoRecordDataSet*, TQelClientDataSet*> memo[] = {
        {&KartaMemo, &KartaPac}, {&RuchPrzychodniMemo, &RuchPrzychodni}, {&BadaniePacjentaMemo, &BadaniePacjenta},
        {&LaboratoriumMemo, &Laboratorium}};
    for (const auto& [m, ds] : memo) {
        m->SetDataSource(ds);
        m->SetDataField("DANE");
    }
    KartaMemo.Name = "KartaMemo";
    RuchPrzychodniMemo.Name = "RuchPrzychodniMemo";
    BadaniePacjentaMemo.Name = "BadaniePacjentaMemo";
    LaboratoriumMemo.Name = "LaboratoriumMemo";
}

TdmKartaPacjenta::~TdmKartaPacjenta()
{
    // The order matters: the memo datasets leave their sources, the sources close and drop their
    // providers, and the providers are freed last.
    for (TQelMemoRecordDataSet* m : {&KartaMemo, &RuchPrzychodniMemo, &BadaniePacjentaMemo, &LaboratoriumMemo})
        m->SetDataSource(nullptr);
    for (TQelClientDataSet* ds :
         {&KartaPac, &RuchPrzychodni, &Historia, &BadaniePacjenta, &Laboratorium, &BadanieHistorii, &zapytanie_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    for (TQelSqlProvider*& p : providery_)
        system_.FreeProvider(p);
}

std::vector<std::string> TdmKartaPacjenta::RodzajeKart(bool ARejestracja)
{
    std::vector<std::string> sql{"SELECT Klucz, Nazwa FROM DEFINICJE_KART_PACJENTA", "WHERE typ = 'P' "};
    // The condition is added to the last line so far, so this has to happen before ORDER BY is
    // pushed.
    if (ARejestracja)
        sql.back() += " AND WRejestracji = 'T'";
    sql.push_back("ORDER BY Nazwa");
    zapytanie_.QuickExecSQL(sql);
    std::vector<std::string> linie;
    // A row with KLUCZ 12 and NAZWA "Ogólna  " becomes "12=Ogólna".
    for (zapytanie_.First(); !zapytanie_.Eof(); zapytanie_.Next())
        linie.push_back(std::to_string(zapytanie_.FieldByName("KLUCZ").AsInteger()) + "=" +
                        Trim(zapytanie_.FieldByName("NAZWA").AsString()));
    zapytanie_.Close();
    return linie;
}

void TdmKartaPacjenta::SprawdzUsuniecieKarty(std::int64_t AKarta)
{
    // COUNT without GROUP BY gives one row even for an unknown card, so the field is read without
    // a test for an empty result. One component with an order or a realisation is enough to
    // refuse; null or 0 in both columns does not count.
    const std::int64_t n =
        zapytanie_
            .QuickExecSQL(std::vector<std::string>{"SELECT COUNT(Karta) AS N FROM Skladniki_kartypac",
                                                   "WHERE karta = :karta AND (Zlecenie > 0 OR Wykonanie > 0)"},
                          "N", {Variant(AKarta)})
            ->AsInteger();
    zapytanie_.Close();
    if (n > 0)
        throw Error("Do karty podłączono zlecenia/wykonanie");
}

std::pair<std::string, std::string> TdmKartaPacjenta::ZestawyGabinetow()
{
    zapytanie_.QuickExecSQL(std::vector<std::string>{"SELECT Zestaw, ZestawPac FROM Zaklady",
                                                     "WHERE grupa = 'P' AND ModulObslugi = 'T' "});
    std::string zestawy, pacjenta;
    // Blank values are left out, so no empty item appears between separators: "A", "" and "B" give
    // "A;B". Repeated names stay repeated.
    auto dopisz = [](std::string& lista, const std::string& v) {
        if (!v.empty())
            lista += (lista.empty() ? "" : ";") + v;
    };
    for (zapytanie_.First(); !zapytanie_.Eof(); zapytanie_.Next()) {
        dopisz(zestawy, Trim(zapytanie_.FieldByName("ZESTAW").AsString()));
        dopisz(pacjenta, Trim(zapytanie_.FieldByName("ZESTAWPAC").AsString()));
    }
    zapytanie_.Close();
    return {zestawy, pacjenta};
}

void TdmKartaPacjenta::KartaPacOtworz(std::int64_t AKarta)
{
    KartaPac.Close();
    // The outer join keeps a card whose definition is gone; Nazwa and UwagiKarty are then null.
    KartaPac.CommandText = JoinStrings(
        {"SELECT K.*, D.Nazwa, D.Uwagi AS UwagiKarty", "FROM Karta_pacjenta K",
         "  LEFT JOIN DEFINICJE_KART_PACJENTA D ON D.Klucz = K.Definicja", "WHERE K.Klucz = :karta"},
        "\n");
    KartaPac.Params = {Variant(AKarta)};
    KartaPac.Open();
}

void TdmKartaPacjenta::NowaLinia(const std::string& ATyp, std::int64_t AWykonanie, std::int64_t AZlecenie)
{
    const bool laboratorium = Trim(ATyp) == "DL";
    RuchPrzychodni.Close();
    // A visit without a known unit or person is still returned. In SQL a null on either side of ||
    // makes the whole text null, so OpisOsoby is null when one part of the name is.
    RuchPrzychodni.CommandText = JoinStrings(
        {"SELECT R.*, Z.Nazwa AS OpisZakladu, TRIM(O.Nazwisko) || ' ' || TRIM(O.Imie) AS OpisOsoby",
         "FROM RuchPrzychodni R LEFT JOIN Zaklady Z ON Z.Klucz = R.Zaklad",
         "  LEFT JOIN Osoby O ON O.Klucz = R.Prz_osoba", "WHERE R.Id_NFZ = :id"},
        "\n");
    // -1 stands for no record: a laboratory action still gets an open dataset with its columns,
    // only without a visit to show.
    RuchPrzychodni.Params = {Variant(laboratorium ? std::int64_t{-1} : AWykonanie)};
    RuchPrzychodni.Open();
    Historia.Close();
    Historia.CommandText = JoinStrings(
        {"SELECT H.*, P.Nazwa AS OpisProcedury, P.Symbol AS SymbolProcedury",
         "FROM Historia H LEFT JOIN Procedury P ON P.Klucz = H.Procedura",
         "WHERE H.Pobyt = :pobyt AND H.Zaklad = :zaklad AND H.Wizyta = :wizyta", "ORDER BY H.Data"},
        "\n");
    // Needs RuchPrzychodni open by now. Without a visit, or with a null in one of its keys, pole
    // gives -1 for that parameter.
    const bool wizyta = !RuchPrzychodni.IsEmpty();
    auto pole = [&](const char* n) {
        return wizyta && !RuchPrzychodni.FieldByName(n).IsNull() ? RuchPrzychodni.FieldByName(n).AsInteger()
                                                                  : std::int64_t{-1};
    };
    Historia.Params = {Variant(pole("POBYT")), Variant(pole("ZAKLAD")), Variant(pole("WIZYTA"))};
    Historia.Open();
    Laboratorium.Close();
    Laboratorium.CommandText = "SELECT * FROM RuchLaboratorium WHERE zlecenie = :zlecenie ORDER BY Prz_data";
    // "DL" with AZlecenie 40 asks for order 40; "DL" with 0, or another kind with 40, asks for -1.
    Laboratorium.Params = {Variant(laboratorium && AZlecenie > 0 ? AZlecenie : std::int64_t{-1})};
    Laboratorium.Open();
    BadaniePacjenta.Close();
    BadaniePacjenta.CommandText = "SELECT * FROM Historia WHERE klucz = :klucz";
    // The examination is a Historia row as well, found by the visit's BADANIE and not by its stay,
    // unit and visit keys. A visit lacking that column or its value leaves -1.
    std::int64_t badanie = -1;
    if (wizyta && RuchPrzychodni.FindField("BADANIE") && !RuchPrzychodni.FieldByName("BADANIE").IsNull())
        badanie = RuchPrzychodni.FieldByName("BADANIE").AsInteger();
    BadaniePacjenta.Params = {Variant(badanie)};
    BadaniePacjenta.Open();
}

std::string TdmKartaPacjenta::ZestawZakladu(std::int64_t AZaklad)
{
    DataSetField* f = zapytanie_.QuickExecSQL("SELECT Zestaw FROM Zaklady WHERE Klucz = :zaklad", "ZESTAW",
                                              {Variant(AZaklad)});
    // Copied out before Close, since f belongs to zapytanie_. An unknown unit gives an empty text,
    // just like a unit without a set.
    const std::string zestaw = f && !zapytanie_.IsEmpty() && !f->IsNull() ? Trim(f->AsString()) : std::string();
    zapytanie_.Close();
    return zestaw;
}

void TdmKartaPacjenta::BadanieHistoriiOtworz(std::int64_t AKlucz)
{
    // Reads the same table as BadaniePacjenta but into a dataset of its own, so opening an earlier
    // visit leaves the printout's record alone.
    BadanieHistorii.Close();
    BadanieHistorii.CommandText = JoinStrings({"SELECT * FROM Historia", "WHERE klucz = :klucz"}, "\n");
    BadanieHistorii.Params = {Variant(AKlucz)};
    BadanieHistorii.Open();
}

} // namespace qel
