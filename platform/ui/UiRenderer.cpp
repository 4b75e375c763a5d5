/*
 * Draws the interface by walking the canvas tree with a visitor that passes clips and graphics on
 * to the device. The tree decides order, visibility and alpha; the visitor adds the scale of the
 * current canvas.
 */
#include "platform/ui/UiRenderer.h"

#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTree.h"

namespace {

class DrawVisitor : public UiTree::Visitor {
public:
    explicit DrawVisitor(RenderDevice& device) : _device(device) {}

    void BeginCanvas(Canvas& canvas) override { _scale = canvas.ScaleFactor(); }
    void PushClip(const RectF& rect) override { _device.PushClip(rect); }
    void PopClip() override { _device.PopClip(); }
    void Visit(Graphic& graphic, float alpha, const std::optional<RectF>&) override
    {
        GraphicDrawContext context{_device, alpha, _scale};
        // Catching here lets the walk go on, so the clips already pushed are still popped.
        try {
            graphic.Draw(context);
        } catch (const std::exception& e) {
            // One broken graphic must not blank the screen; say so once.
            static std::set<std::string> told;
            std::string line = "Cannot draw " + graphic.GameObject()->Path() + ": " + e.what();
            // The text holds path and message, so a different error from the same object is still
            // logged.
            if (told.insert(line).second) {
                Log::Error(line);
            }
        }
    }

private:
    RenderDevice& _device;
    float _scale = 1;
};

} // namespace

void UiRenderer::Draw(RenderDevice& device)
{
    DrawVisitor visitor(device);
    UiTree::Walk(visitor);
}
