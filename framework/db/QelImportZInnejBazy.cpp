#include "QelImportZInnejBazy.h"

#include "QelClientDataSet.h"
#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelKopiowanieBazy.h"
#include "QelSQLQuery.h"
#include "QelSqlProvider.h"
#include "dDataBase.h"

namespace qel {
namespace {

bool Filled(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (line.find_first_not_of(" \t\r\n") != std::string::npos) return true;
    return false;
}

} // namespace

bool ImportZInnejBazyKompletny(const ImportZInnejBazyDane& dane)
{
    return !dane.AdresBazy.empty() && !dane.User.empty() && !dane.Password.empty() && Filled(dane.SqlWynik) &&
           Filled(dane.SqlQuery);
}

int ImportZInnejBazy(Transaction& praca, const ImportZInnejBazyDane& dane, const ImportZInnejBazyOpcje& opcje)
{
    auto uwaga = [&](const std::string& s) {
        if (opcje.Uwaga) opcje.Uwaga(s);
    };
    ConnectionOptions obce;
    obce.database = dane.AdresBazy;
    obce.user = dane.User;
    obce.password = DatabasePassword(dane.User, dane.Password);
    obce.charset = "NONE";   // bytes as stored: DOS 852 re-coded by the coding setting
    Connection polaczenie(obce);   // detached when the run ends
    polaczenie.Connect();

    TQelSqlProvider dostawca(praca.GetConnection(), [&praca] { return &praca; });
    TQelClientDataSet wynik;
    wynik.Name = "Wynik";
    wynik.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    wynik.SetProvider(&dostawca);
    wynik.QuickExecSQL(JoinSqlLines(dane.SqlWynik));

    TransactionOptions czytanie;
    czytanie.mode = TransactionMode::ReadOnly;
    czytanie.lockTimeoutSeconds = 0;
    Transaction zrodlo(polaczenie, czytanie);
    Statement query(zrodlo, JoinSqlLines(dane.SqlQuery));
    ResultSet rs = query.Open();
    const std::vector<ColumnInfo> kolumny = rs.Columns();

    uwaga(kCzytanieDanych);
    int dopisane = 0;
    while (rs.Next()) {
        if (opcje.Przerwac && opcje.Przerwac()) throw Error(kPrzerwanieUzytkownika);
        try {
            wynik.Append();
            for (unsigned i = 0; i < kolumny.size(); ++i) {
                if (rs.IsNull(i)) continue;
                DataSetField* pole = wynik.FindField(kolumny[i].name);
                if (!pole || pole->FieldKind() != TFieldKind::fkData) continue;
                Variant v = rs.Value(i);
                if (const std::string* t = v.TextIf()) v = Variant(TQelSQLQuery::Translate(*t, false));
                pole->SetValue(v);
            }
            wynik.Post();
            ++dopisane;
        } catch (const std::exception& e) {
            if (wynik.State() == TDataSetState::dsInsert) wynik.Cancel();
            uwaga(e.what());
        }
        if (opcje.Wiersz) opcje.Wiersz();
    }
    rs.Close();
    zrodlo.Commit();

    int zapisane = 0;
    if (wynik.ChangeCount() > 0) {
        uwaga("");
        uwaga(kZapisDoBazy);
        UpdateErrorList::Scope bledy;
        wynik.ApplyUpdates(-1);
        const std::vector<std::string> teksty = UpdateErrorList::Errors();
        for (const std::string& t : teksty) uwaga(t);
        UpdateErrorList::Clear();
        zapisane = dopisane - static_cast<int>(teksty.size());
    }
    return zapisane;
}

int ImportZInnejBazy(TdmDataBase& sesja, const ImportZInnejBazyDane& dane, const ImportZInnejBazyOpcje& opcje)
{
    Transaction* praca = sesja.Connected() ? sesja.OpenTransaction() : nullptr;
    if (!praca) throw Error("Brak połączenia z bazą danych");
    return ImportZInnejBazy(*praca, dane, opcje);
}

} // namespace qel
