#pragma once
// The exchange's line protocol over TCP on the event loop: lines sent with
// CR LF, what arrives cut into lines (a line may come in several pieces, a
// piece may hold several lines).
#include "dCentralaTel.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class QTcpSocket;

namespace qel {

class LiniaTcpCentrali : public QObject, public LiniaCentrali {
    Q_OBJECT
public:
    // The connection waits at most that long.
    explicit LiniaTcpCentrali(int czasPolaczeniaMs = 3000);
    ~LiniaTcpCentrali() override;

    bool Polacz(const std::string& host, int port) override;
    bool Polaczona() const override;
    void Wyslij(const std::string& linia) override;
    void Rozlacz() override;

private:
    void Czytaj();

    QTcpSocket* socket_;
    QByteArray bufor_;
    int czasPolaczeniaMs_;
    bool rozlaczanie_ = false;
};

// The factory of the program's lines.
std::function<std::unique_ptr<LiniaCentrali>()> FabrykaLiniiTcpCentrali();

} // namespace qel
