/*
 * Holds one attachment to a foreign database together with its table list and one result set.
 * Otworz fills the connection and the list, Wykonaj needs that connection and replaces the result,
 * and Zamknij empties all three. Statements reach the database through OpenReadOnly, never through
 * a transaction that can write.
 */
#include "QelPrzegladanieBazy.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelPasswordHash.h"
#include "QelReadOnlySelect.h"
#include "QelSQLQuery.h"
#include "dDataBase.h"

namespace qel {

TdmPrzegladanieBazy::TdmPrzegladanieBazy()
{
    wynik_.Name = "Wynik";
    wynik_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
}

TdmPrzegladanieBazy::~TdmPrzegladanieBazy() { Zamknij(); }

// The new connection stays in a local until the table list has been read. If attaching or listing
// throws, the members remain as Zamknij left them, empty and closed, and the local attachment goes
// with its pointer.
void TdmPrzegladanieBazy::Otworz(const std::string& adres, const std::string& uzytkownik, std::string haslo)
{
    Zamknij();
    ConnectionOptions o;
    o.database = adres;
    o.user = uzytkownik;
    o.password = DatabasePassword(uzytkownik, haslo);
    WipeString(haslo);
    o.charset = "NONE";   // bytes as stored: DOS 852 re-coded by the coding setting
    auto polaczenie = std::make_unique<Connection>(o);
    WipeString(o.password);
    polaczenie->Connect();
    TQelSQLQuery query(*polaczenie, TransactionMode::ReadOnly);
    tabele_ = ListaTabel(query);
    polaczenie_ = std::move(polaczenie);
}

// May be called again or with nothing open. The result is closed while its connection still
// exists.
void TdmPrzegladanieBazy::Zamknij()
{
    wynik_.Close();
    tabele_.clear();
    if (polaczenie_) {
        polaczenie_->Disconnect();
        polaczenie_.reset();
    }
}

bool TdmPrzegladanieBazy::Polaczona() const { return polaczenie_ && polaczenie_->Connected(); }

std::vector<std::string> TdmPrzegladanieBazy::SqlTabeli(const std::string& tabela)
{
    // A catalogue name that is no plain upper-case identifier is quoted.
    std::string nazwa = tabela;
    if (!IsSqlIdentifier(tabela) || tabela != QuoteIdentifier(tabela).substr(1, tabela.size())) {
        nazwa = "\"";
        // A quote inside the name is doubled: A"B becomes "A""B".
        for (char c : tabela) nazwa += c == '"' ? std::string("\"\"") : std::string(1, c);
        nazwa += "\"";
    }
    return {"SELECT *", "FROM " + nazwa};
}

void TdmPrzegladanieBazy::Wykonaj(const std::vector<std::string>& sql)
{
    const std::string tekst = JoinSqlLines(sql);
    // Checked before the old result is closed, so an empty statement or a lost connection leaves
    // the last result in place.
    if (tekst.find_first_not_of(" \t\r\n") == std::string::npos) throw Error(kBrakSql);
    if (!Polaczona()) throw Error("Brak połączenia z bazą danych");
    wynik_.Close();
    OpenReadOnly(wynik_, *polaczenie_, tekst, {});
}

std::vector<std::string> TdmPrzegladanieBazy::PolaMemo() const
{
    std::vector<std::string> pola;
    if (!wynik_.Active()) return pola;
    for (const TQelFieldDef& d : wynik_.FieldDefs())
        if (d.DataType == TFieldType::ftMemo) pola.push_back(d.Name);
    return pola;
}

} // namespace qel
