// The FAQ topics the screens ask for; each is one document under the content address.
export const DYNAMIC_CONTENT_RESOURCES = [
  'global',
  'deals-faq',
  'vast-faq',
  'faq',
  'bezahlung',
  'abgabe',
  'login-faq',
  'chat-faq',
  'fortschritt-faq',
  'freunde-werben-faq',
  'abschluss-faq',
  'steuer-uebermittelt',
  'finanzamt-bearbeitet',
  'bescheid-eingegangen',
  'steuer-abgeschlossen',
  'passwordless',
  'sofort-vast',
] as const;

export type DynamicContentResource = (typeof DYNAMIC_CONTENT_RESOURCES)[number];
