#pragma once
// The timed discount panel: the package's title picture with its price and doubled price, its
// contents, the buy button and the countdown to the discount's end, which switches the panel to
// its closed look by itself when it runs out.
#include "views/HallLayer.h"

#include "control/L2EProtocol.h"

class HallDiscountLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallDiscountLayer* create() { return createLayer<HallDiscountLayer>(); }
    // "SHOW_HALL_DISCOUNT" (L2E 56).
    void setupView(const __L2E_SHOW_DISCOUNT* msg);

    [[nodiscard]] float countdownSeconds() const { return m_seconds; }

private:
    HallDiscountLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;
    void update(float dt) override;

    template <class Record>
    void fill(const Record& msg);
    void showClosed();
    void showSeconds(float seconds);

    std::int32_t m_itemId = 0;
    float m_seconds = 0.f;
};
