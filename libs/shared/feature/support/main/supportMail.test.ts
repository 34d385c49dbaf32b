import { describe, expect, it } from 'vitest';
import { supportMailLink } from './supportMail';

const fieldsOf = (link: string) => {
  const url = new URL(link);
  return { to: url.pathname, subject: url.searchParams.get('subject'), body: url.searchParams.get('body') };
};

describe('supportMailLink', () => {
  it('keeps umlauts and line breaks of subject and body', () => {
    const link = supportMailLink({
      address: 'support@quorvanta.de',
      subject: 'Hilfe benötigt',
      body: 'Grüße aus Köln,\nich komme nicht weiter.\r\nDanke!',
    });
    expect(fieldsOf(link)).toEqual({
      to: 'support@quorvanta.de',
      subject: 'Hilfe benötigt',
      body: 'Grüße aus Köln,\r\nich komme nicht weiter.\r\nDanke!',
    });
  });

  it.each(['a&cc=evil@example.com', 'x?bcc=evil@example.com', '100% sicher #1 + 2 = 3'])(
    'carries %s as text of the body and subject, never as another field',
    (text) => {
      const link = supportMailLink({ address: 'support@quorvanta.de', subject: text, body: text });
      const url = new URL(link);
      expect([...url.searchParams.keys()]).toEqual(['subject', 'body']);
      expect(fieldsOf(link)).toMatchObject({ subject: text, body: text });
    },
  );
});
