#pragma once
// Pseudo-terminals: one per debug session, the controlling terminal of the child.
#include <QString>

namespace nv {

// Opens and closes a pseudo-terminal pair; false with a reason when the system gives none.
bool canOpenPty(QString* error = nullptr);

class PtyPair final {
public:
    PtyPair() = default;
    ~PtyPair();                        // closes the master
    PtyPair(PtyPair&& other) noexcept;
    PtyPair& operator=(PtyPair&& other) noexcept;
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Opens a master (non-blocking, close-on-exec) and unlocks its slave. False with a reason on failure.
    bool open(QString* error = nullptr);
    bool isOpen() const { return master_ >= 0; }
    int masterFd() const { return master_; }
    QString slavePath() const { return slavePath_; }
    // Opens the slave side (read/write, close-on-exec, not made the caller's controlling terminal);
    // the caller owns the descriptor. -1 with a reason on failure.
    int openSlave(QString* error = nullptr) const;
    // Sets the terminal size the child sees.
    bool setWindowSize(int columns, int rows);
    void close();

private:
    int master_ = -1;
    QString slavePath_;
};

} // namespace nv
