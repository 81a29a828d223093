#pragma once
// The send-list tests' ground: a fresh main database, the module over it,
// a list of the kind "G" for unit 5 made and recipients added through the
// module's own operations, and reads of what the database holds.
#include "dSMSMail.h"
#include "support/RegisterDatabaseTest.h"

#include <memory>
#include <string>

namespace qel::test {

class ListyTestu : public RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        m_ = std::make_unique<TdmSMSMailBaza>(*system_, Ustawienia());
    }
    void TearDown() override { m_.reset(); }
    virtual UstawieniaModuluSMSMail Ustawienia() { return {}; }

    std::int64_t NowaLista(TdmSMSMailBaza& m, const std::string& typ, const std::string& tekst,
                           const std::string& opis = "Przypomnienie o wizycie")
    {
        m.ListaWysylekOtwarciePustej("G", 5);
        m.Lista_wysylekAppend(typ);
        m.Lista_wysylek().FieldByName("OPIS").SetAsString(opis);
        m.Lista_wysylek().FieldByName("MAIL").SetAsString(tekst);
        m.Lista_wysylekZapisz();
        return m.Lista_wysylek().FieldByName("KLUCZ").AsInteger();
    }
    std::int64_t NowaLista(const std::string& typ, const std::string& tekst) { return NowaLista(*m_, typ, tekst); }

    // A recipient of the open list; its key.
    std::int64_t Odbiorca(TdmSMSMailBaza& m, std::int64_t pacjent, const std::string& sms, const std::string& mail,
                          const std::string& wlasny = {}, const std::string& typ = {})
    {
        m.Wysylki_pacjentaAppend();
        TQelClientDataSet& w = m.Wysylki_pacjenta();
        w.FieldByName("PACJENT").SetAsInteger(pacjent);
        if (!sms.empty())
            w.FieldByName("ADRSMS").SetAsString(sms);
        if (!mail.empty())
            w.FieldByName("ADRMAIL").SetAsString(mail);
        if (!wlasny.empty())
            w.FieldByName("MAIL").SetAsString(wlasny);
        if (!typ.empty())
            w.FieldByName("TYP").SetAsString(typ);
        const std::int64_t klucz = w.FieldByName("KLUCZ").AsInteger();
        m.Wysylki_pacjentaZapisz();
        return klucz;
    }
    std::int64_t Odbiorca(std::int64_t pacjent, const std::string& sms, const std::string& mail,
                          const std::string& wlasny = {}, const std::string& typ = {})
    {
        return Odbiorca(*m_, pacjent, sms, mail, wlasny, typ);
    }

    std::string Tekst(const std::string& sql, const std::vector<Variant>& params = {})
    {
        const Variant v = Value(sql, params);
        return v.IsNull() ? std::string("-") : v.AsString();
    }
    // STATUS|DOWYSLANIA|WYSLANE|BLEDNE|LP_WYSYLKI of the list.
    std::string Liczniki(std::int64_t lista)
    {
        return Tekst("SELECT STATUS || '|' || DOWYSLANIA || '|' || WYSLANE || '|' || BLEDNE || '|' || LP_WYSYLKI "
                     "FROM LISTA_WYSYLEK WHERE KLUCZ = ?",
                     {Variant(lista)});
    }
    // TYP|STATUS|BLAD|LP_WYSYLKI of a recipient ("-" for an empty BLAD).
    std::string Wiersz(std::int64_t wysylka)
    {
        return Tekst("SELECT TYP || '|' || STATUS || '|' || COALESCE(CAST(BLAD AS VARCHAR(200)), '-') || '|' || "
                     "LP_WYSYLKI FROM WYSYLKI_PACJENTA WHERE KLUCZ = ?",
                     {Variant(wysylka)});
    }
    // The packages' counts in key order, "100,1".
    std::string Paczki(std::int64_t lista)
    {
        return Tekst("SELECT CAST(LIST(ILOSC, ',') AS VARCHAR(200)) FROM (SELECT ILOSC FROM PACZKI_WYSYLEK "
                     "WHERE LISTA = ? ORDER BY KLUCZ)",
                     {Variant(lista)});
    }
    // The recipients actually in each package, in key order.
    std::string OdbiorcyPaczek(std::int64_t lista)
    {
        return Tekst("SELECT CAST(LIST(N, ',') AS VARCHAR(200)) FROM (SELECT (SELECT COUNT(*) FROM "
                     "WYSYLKI_PACJENTA W WHERE W.PACZKA = P.KLUCZ) AS N FROM PACZKI_WYSYLEK P WHERE P.LISTA = ? "
                     "ORDER BY P.KLUCZ)",
                     {Variant(lista)});
    }

    std::unique_ptr<TdmSMSMailBaza> m_;
};

} // namespace qel::test
