#include "platform/ui/UiRenderer.h"

#include "platform/render/RenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTree.h"

namespace {

class DrawVisitor : public UiTree::Visitor {
public:
    explicit DrawVisitor(RenderDevice& device)
        : _device(device)
    {
    }

    void BeginCanvas(Canvas& canvas) override { _scale = canvas.ScaleFactor(); }
    void PushClip(const RectF& rect) override { _device.PushClip(rect); }
    void PopClip() override { _device.PopClip(); }
    void Visit(Graphic& graphic, float alpha, const std::optional<RectF>&) override
    {
        GraphicDrawContext context{_device, alpha, _scale};
        graphic.Draw(context);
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
