/*
 * Exchanges text lines with the telephone exchange over one QTcpSocket, driven by the Qt event
 * loop. Arriving bytes gather in a buffer that Czytaj cuts at each line feed, handing the pieces
 * to OnLinia. Polacz and Rozlacz block for a bounded time, and a flag raised around an own
 * disconnect keeps it from being reported through OnRozlaczenie.
 */
#include "LiniaTcpCentrali.h"

#include <QTcpSocket>

namespace qel {

namespace {

// An answer of the exchange is a short line; a peer that sends on without
// a line end is cut there.
constexpr int kMaksLinii = 4096;

} // namespace

LiniaTcpCentrali::LiniaTcpCentrali(int czasPolaczeniaMs)
    : socket_(new QTcpSocket(this)), czasPolaczeniaMs_(czasPolaczeniaMs)
{
    connect(socket_, &QTcpSocket::readyRead, this, [this] { Czytaj(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        bufor_.clear();
        if (!rozlaczanie_ && OnRozlaczenie)
            OnRozlaczenie();
    });
}

LiniaTcpCentrali::~LiniaTcpCentrali()
{
    // Raised before abort, which can emit disconnected: the owner must not be called back while
    // this object is going away.
    rozlaczanie_ = true;
    socket_->abort();
}

bool LiniaTcpCentrali::Polacz(const std::string& host, int port)
{
    rozlaczanie_ = false;
    bufor_.clear();
    socket_->abort();
    socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    return socket_->waitForConnected(czasPolaczeniaMs_);
}

bool LiniaTcpCentrali::Polaczona() const { return socket_->state() == QAbstractSocket::ConnectedState; }

void LiniaTcpCentrali::Wyslij(const std::string& linia)
{
    QByteArray dane = QByteArray::fromStdString(linia);
    dane.append("\r\n");
    socket_->write(dane);
    socket_->flush();
}

void LiniaTcpCentrali::Rozlacz()
{
    rozlaczanie_ = true;
    socket_->flush();
    socket_->disconnectFromHost();
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->waitForDisconnected(500);
    rozlaczanie_ = false;
}

void LiniaTcpCentrali::Czytaj()
{
    bufor_.append(socket_->readAll());
    for (;;) {
        const qsizetype koniec = bufor_.indexOf('\n');
        if (koniec < 0) {
            // An unfinished piece up to the limit stays in the buffer for the next readyRead.
            if (bufor_.size() > kMaksLinii) {
                const std::string linia = bufor_.left(kMaksLinii).toStdString();
                bufor_.clear();
                if (OnLinia)
                    OnLinia(linia);
            }
            return;
        }
        QByteArray linia = bufor_.left(koniec);
        // The line is copied and taken out before OnLinia runs, so a handler that disconnects, and
        // thereby clears the buffer, does not disturb it.
        bufor_.remove(0, koniec + 1);
        while (!linia.isEmpty() && (linia.back() == '\r' || linia.back() == '\0'))
            linia.chop(1);
        if (!linia.trimmed().isEmpty() && OnLinia)
            OnLinia(linia.toStdString());
    }
}

std::function<std::unique_ptr<LiniaCentrali>()> FabrykaLiniiTcpCentrali()
{
    return [] { return std::unique_ptr<LiniaCentrali>(std::make_unique<LiniaTcpCentrali>()); };
}

} // namespace qel
