// Reading the data centre's quote event off a bus record.
#include "quonda/drivers/quote_event.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(QuoteEventTest, OnlyAQuoteRecordOfAtLeastItsOwnSizeIsRead)
{
    // The record as the host lays it out: main type, sub type, then the registration at byte 8.
    alignas(8) unsigned char bytes[24] = {};
    const std::int32_t mType = -2, sType = 1;
    const std::int64_t registration = 0x1122334455667788;
    std::memcpy(bytes, &mType, 4);
    std::memcpy(bytes + 4, &sType, 4);
    std::memcpy(bytes + 8, &registration, 8);

    const struct {
        std::int32_t type;
        std::int32_t size;
        void* data;
        bool read;
    } cases[] = {
        {platform::BUS_QUOTE, 16, bytes, true},
        {platform::BUS_QUOTE, 24, bytes, true},
        {platform::BUS_QUOTE, 15, bytes, false},
        {platform::BUS_QUOTE, 0, bytes, false},
        {platform::BUS_QUOTE, 16, nullptr, false},
        {platform::BUS_QUOTENOTICE, 24, bytes, false},
        {platform::BUS_TICK, 16, bytes, false},
    };
    for (const auto& c : cases) {
        const platform::BusEvent event{c.type, c.size, c.data};
        const quonda::QuoteEvent* quote = quonda::quoteEvent(event);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " size " << c.size);
        ASSERT_EQ(quote != nullptr, c.read);
        if (quote) {
            EXPECT_EQ(quote->mType, -2);
            EXPECT_EQ(quote->sType, 1);
            EXPECT_EQ(quote->hRegQuote, registration);
        }
    }
}
