export { YearRedirectScreen as default } from '@quorvanta/web-feature/years';
