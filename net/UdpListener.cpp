#include "net/UdpListener.h"

#include <array>
#include <chrono>
#include <memory>
#include <span>
#include <thread>
#include <utility>

#include "base/AddressText.h"
#include "net/DeliveryMailbox.h"
#include "net/Ipv4Address.h"
#include "net/SocketApi.h"
#include "net/SocketError.h"

namespace net {

namespace {

constexpr std::size_t kDatagramBufferBytes = 8192;
// One run of datagrams is read into 512 KiB of slots, reused for every run; what the handler has
// not taken yet waits in the mailbox's bounded queue. The slots are left uninitialised: their
// pages cost memory only once datagrams have reached them.
constexpr std::size_t kRunSlots = sock::kMaxRun;

// The default receive buffer holds only a few hundred replies; a burst from a large segment
// needs more. The system caps the request at its own maximum.
constexpr int kRequestedReceiveBuffer = 4 * 1024 * 1024;

// A burst mostly comes in on one card: it is looked up when the card changes, and at most once
// a second otherwise (cards are renamed and readdressed rarely).
constexpr std::chrono::seconds kCardLookupAge{1};

}  // namespace

struct UdpListener::Impl {
    Impl(Poster p, DeliveryHandler h, std::string address, std::uint16_t localPort)
        : post(std::move(p)),
          handler(std::move(h)),
          bindAddress(std::move(address)),
          port(localPort) {}

    void OpenSocket();
    void StartReceiver();
    void Stop();
    void Receive(DeliveryMailbox& mailbox);
    void ReceiveRun(DeliveryMailbox& mailbox);
    void Handle(std::string_view bytes, const sock::Received& datagram);
    void FillArrival(const sock::Received& datagram);

    const Poster post;
    const DeliveryHandler handler;
    const std::string bindAddress;
    const std::uint16_t port;

    // Touched by the owner thread only.
    Binding binding;
    int receiveBufferSize = 0;
    Arrival arrival;
    std::chrono::steady_clock::time_point cardLookedUp;

    // Fixed for as long as the receive thread runs.
    sock::Handle socket = sock::kNoHandle;
    sock::Handle wakeup = sock::kNoHandle;
    std::shared_ptr<DeliveryMailbox> mailbox;
    std::thread receiver;

    // The receive thread's alone.
    const std::unique_ptr<char[]> slots =
        std::make_unique_for_overwrite<char[]>(kRunSlots * kDatagramBufferBytes);
    std::array<sock::Received, kRunSlots> received{};
};

void UdpListener::Impl::OpenSocket() {
    binding = Binding{};
    const sock::Endpoint local{ResolveIPv4(bindAddress), port};
    socket = sock::OpenUdp();
    if (socket == sock::kNoHandle) {
        Raise(kCannotAllocateSocket);
    }
    // Best effort: without it the default buffer stays.
    sock::SetOption(socket, sock::Option::ReceiveBuffer, kRequestedReceiveBuffer);
    // Best effort too: without it deliveries name no arrival card.
    sock::RequestArrivalInterface(socket);
    if (!sock::Bind(socket, local)) {
        const int error = sock::LastError();
        if (error == sock::kAddressInUse) {
            Raise(kAddressInUse);
        }
        RaiseSocketError(error);
    }
    const auto bound = sock::LocalEndpoint(socket);
    if (!bound) {
        RaiseSocketError(sock::LastError());
    }
    binding.handle = socket;
    binding.localAddress = base::FormatIPAddress(bound->address);
    binding.localPort = bound->port;
    receiveBufferSize = sock::GetOption(socket, sock::Option::ReceiveBuffer).value_or(0);
}

void UdpListener::Impl::StartReceiver() {
    wakeup = sock::OpenWakeup();
    if (wakeup == sock::kNoHandle) {
        RaiseSocketError(sock::LastError());
    }
    mailbox = std::make_shared<DeliveryMailbox>(
        post, [this](std::string_view bytes, const sock::Received& datagram) {
            Handle(bytes, datagram);
        });
    receiver = std::thread([this, shared = mailbox] { Receive(*shared); });
}

// Closing the socket before the thread has ended could let it read a reused descriptor. The
// stop also ends the receive thread's wait for room in the queue, so the join cannot deadlock.
void UdpListener::Impl::Stop() {
    if (receiver.joinable()) {
        mailbox->Stop();
        sock::RaiseWakeup(wakeup);
        receiver.join();
    }
    mailbox.reset();
    if (socket != sock::kNoHandle) {
        sock::ShutdownSend(socket);
        sock::Close(socket);
        socket = sock::kNoHandle;
    }
    if (wakeup != sock::kNoHandle) {
        sock::CloseWakeup(wakeup);
        wakeup = sock::kNoHandle;
    }
    binding.handle = sock::kNoHandle;
    binding.open = false;
    receiveBufferSize = 0;
}

void UdpListener::Impl::Receive(DeliveryMailbox& shared) {
    while (!shared.StopRequested()) {
        const sock::Readiness ready = sock::WaitReadable(socket, wakeup);
        if (ready == sock::Readiness::Wakeup) {
            break;
        }
        if (ready == sock::Readiness::Socket) {
            ReceiveRun(shared);
        }
    }
}

// Everything already queued in the socket is read at once and handed over in one go: at most
// one wake-up of the owner thread per run, none while it is still busy with earlier ones.
void UdpListener::Impl::ReceiveRun(DeliveryMailbox& shared) {
    const std::size_t count =
        sock::ReceiveRun(socket, std::span(slots.get(), kRunSlots * kDatagramBufferBytes),
                         kDatagramBufferBytes, received);
    for (std::size_t i = 0; i < count; ++i) {
        const sock::Received& datagram = received[i];
        // A datagram the slot cannot hold is dropped whole.
        if (datagram.length > kDatagramBufferBytes) {
            continue;
        }
        if (!shared.Queue(std::string_view(slots.get() + i * kDatagramBufferBytes, datagram.length),
                          datagram)) {
            return;
        }
    }
    shared.HandOver();
}

// Owner thread, one datagram at a time in arrival order.
void UdpListener::Impl::Handle(std::string_view bytes, const sock::Received& datagram) {
    binding.peerAddress = base::FormatIPAddress(datagram.from.address);
    binding.peerPort = datagram.from.port;
    FillArrival(datagram);
    handler(bytes, binding, arrival);
}

void UdpListener::Impl::FillArrival(const sock::Received& datagram) {
    arrival.sourceAddress = base::FormatIPAddress(datagram.from.address);
    arrival.sourcePort = datagram.from.port;
    const auto now = std::chrono::steady_clock::now();
    if (datagram.interfaceIndex == arrival.card.index && now - cardLookedUp < kCardLookupAge) {
        return;
    }
    cardLookedUp = now;
    arrival.card = {};
    if (const auto card = sock::InterfaceByIndex(datagram.interfaceIndex)) {
        arrival.card = {card->index, card->name,
                        card->address == 0 ? std::string() : base::FormatIPAddress(card->address)};
    }
}

UdpListener::UdpListener(Poster post, DeliveryHandler handler, std::string bindAddress,
                         std::uint16_t port)
    : impl_(std::make_unique<Impl>(std::move(post), std::move(handler), std::move(bindAddress),
                                   port)) {}

UdpListener::~UdpListener() {
    Deactivate();
}

void UdpListener::Activate() {
    if (Active()) {
        return;
    }
    try {
        impl_->OpenSocket();
        impl_->StartReceiver();
        if (!sock::SetOption(impl_->socket, sock::Option::Broadcast, 1)) {
            RaiseSocketError(sock::LastError());
        }
    } catch (...) {
        impl_->Stop();
        throw;
    }
    impl_->binding.open = true;
}

void UdpListener::Deactivate() {
    impl_->Stop();
}

bool UdpListener::Active() const {
    return impl_->binding.open;
}

const Binding& UdpListener::binding() const {
    return impl_->binding;
}

int UdpListener::ReceiveBufferSize() const {
    return impl_->receiveBufferSize;
}

}  // namespace net
