/*
 * Passes the building calls of a sequence handle on to the shared body that holds the time line.
 * Each of them goes through Sequenced() and returns the handle itself, so calls can be chained.
 */
#include "platform/tween/Sequence.h"

#include <stdexcept>

#include "platform/tween/SequenceBody.h"

Sequence::Sequence(std::shared_ptr<SequenceBody> body) : Tween(std::move(body)) {}

SequenceBody& Sequence::Sequenced()
{
    if (!Body()) {
        throw std::logic_error("an empty sequence handle cannot take tweens");
    }
    // The cast is unchecked and relies on the constructor accepting only a SequenceBody.
    return static_cast<SequenceBody&>(*Body());
}

Sequence& Sequence::Append(const Tween& tween)
{
    Sequenced().Append(tween.Body());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    Sequenced().Join(tween.Body());
    return *this;
}

Sequence& Sequence::Insert(double seconds, const Tween& tween)
{
    Sequenced().Insert(seconds, tween.Body());
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds)
{
    Sequenced().AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    Sequenced().AppendCallback(std::move(callback));
    return *this;
}
