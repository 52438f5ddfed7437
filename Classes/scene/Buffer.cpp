#include "scene/Buffer.h"

#include "vxTime.h"

CBuffer::CBuffer()
{
    m_property.nType = TYPE_BUFFER;
}

CBuffer::CBuffer(int nBufferID) : CBuffer()
{
    InitByBufferID(nBufferID);
}

void CBuffer::UpdateBufferAddTime()
{
    m_dwBufferAddTime = vx::time::GetCurTime();
}
